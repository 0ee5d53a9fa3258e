// The property editor's keys through the runner: selection, fields, tables,
// digit entry and Delete, seen in the panel and in saved levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// The first two numbers count the boxes and the points that follow, so they must match fiveBoxes
// and fivePoints.
const std::string header55 = " 5  5  0 ";
// Each X1 differs, so the panel's X entry tells which box is selected. Kinds 3 and 5 have nine
// values in a record, kinds 1 and 2 six.
const std::vector<std::string> fiveBoxes = {
    " 1  10  10  60  40  0 ",
    " 2  70  10  120  40  0 ",
    " 1  130  10  180  40  0 ",
    " 5  190  10  240  40  400  210  60  7 ",
    " 3  250  10  300  40  3  270  60  100 ",
};
// Here too each X is different. Only the fourth point, of kind 4, carries a radius and a force.
const std::vector<std::string> fivePoints = {
    " 1  20  300 ", " 2  60  300 ", " 1  100  300 ", " 4  140  300  10  20 ", " 3  180  300 ",
};

// Puts the lines in the order header, boxes, points. The boxes come by value because the list is
// built up in that copy; the header is not checked against the counts.
std::string level(const std::string& header, std::vector<std::string> boxes, const std::vector<std::string>& points) {
    boxes.insert(boxes.begin(), header);
    boxes.insert(boxes.end(), points.begin(), points.end());
    return vt::levelText(boxes);
}

// Esc leaves the property editor first, so that "s" reaches the main loop and the level is saved
// as 7, apart from the 999 that the runs start from.
const std::string save = " Esc \"s\" \"7\" Enter";

TEST(PropEditSelection, StartsOnTheLastObjectAndWrapsWithinItsTable) {
    vt::Sandbox box;
    box.writeLevel("999", level(header55, fiveBoxes, fivePoints));
    struct Case {
        const char* script;
        const char* x;  // row 57 from column 4: the X entry of the selected object
    };
    // PgDn goes to lower numbers and PgUp to higher ones: from box 5, four PgDn reach box 1 and a
    // fifth wraps to 5, as PgUp wraps from 5 to 1. Each table keeps its own selection: after "o"
    // and back, the boxes are still at number 4 (X1 190) and the points at number 3 (X 100).
    for (const Case& c : {
             Case{"\"e\"", "X1: 250"},
             Case{"\"e\" PgDn", "X1: 190"},
             Case{"\"e\" PgUp", "X1: 10 "},
             Case{"\"e\" PgDn*4", "X1: 10 "},
             Case{"\"e\" PgDn*5", "X1: 250"},
             Case{"\"e\" PgDn*4 PgUp", "X1: 70 "},
             Case{"\"e\" \"o\"", "X:  180"},
             Case{"\"e\" \"o\" PgUp", "X:  20 "},
             Case{"\"e\" PgDn \"o\" PgDn*2 \"o\"", "X1: 190"},
             Case{"\"e\" PgDn \"o\" PgDn*2 \"o\" \"o\"", "X:  100"},
             Case{"\"e\" \"O\" \"E\" \"Q\" \"I\"", "X1: 250"},  // letters are matched exactly
         }) {
        // No script here saves or deletes, so the level written once serves every run.
        vt::Run run = vt::runHeadless(box, c.script);
        // Seven characters take in the blank after a short number, so "X1: 10 " does not match an
        // X1 of 100.
        EXPECT_EQ(run.at(57, 4, 7), c.x) << c.script;
    }
}

TEST(PropEditSelection, PointsOnlyAndASingleObject) {
    vt::Sandbox box;
    box.writeLevel("999", level(" 0  5  0 ", {}, fivePoints));
    // With no boxes in the level, "e" opens on the points instead of ending.
    EXPECT_EQ(vt::runHeadless(box, "\"e\"").at(57, 4, 7), "X:  180");
    box.writeLevel("999", level(" 1  0  0 ", {fiveBoxes[1]}, {}));
    // With a single object either direction wraps back to it.
    for (const char* script : {"\"e\" PgDn", "\"e\" PgUp", "\"e\" PgDn PgUp PgUp"})
        EXPECT_EQ(vt::runHeadless(box, script).at(57, 4, 7), "X1: 70 ") << script;
}

// Which field is current shows in what a digit changes.
TEST(PropEditFields, ADigitGoesToTheCurrentFieldByKind) {
    vt::Sandbox box;
    const std::string kind1 = " 1  10  10  60  40  0 ";
    const std::string kind3 = " 3  10  10  60  40  3  30  20  100 ";
    const std::string kind5 = " 5  10  10  60  40  400  30  20  7 ";
    struct Case {
        std::vector<std::string> boxes;
        const char* keys;
        std::vector<std::string> saved;
    };
    // The digit 1 is appended to the current field's text, so the number that grows in the saved
    // record names the field. Editing starts on Kind and wraps after nine fields for kind 5, eight
    // for kind 3 and five for kind 1. The order is not that of the record: Time is the sixth value
    // saved but the ninth field, after Tag. A kind of 51 is saved with six values, like kind 1.
    for (const Case& c : {
             Case{{kind5}, "Left", {" 5  10  10  60  40  4001  30  20  7 "}},  // Kind wraps to Time
             Case{{kind5}, "Left Left", {" 5  10  10  60  40  400  30  20  71 "}},
             Case{{kind5}, "Left Right", {" 51  10  10  60  40  400 "}},
             Case{{kind5}, "Right*3", {" 5  10  10  601  40  400  30  20  7 "}},  // X1, Y1, then X2
             Case{{kind5}, "Right*5", {" 5  10  10  60  40  400  301  20  7 "}},
             Case{{kind5}, "Right*6", {" 5  10  10  60  40  400  30  201  7 "}},
             Case{{kind3}, "Left", {" 3  10  10  60  40  3  30  20  1001 "}},
             Case{{kind1}, "Left", {" 1  10  10  60  401  0 "}},
             Case{{kind1}, "Right*5", {" 11  10  10  60  40  0 "}},
             // Field 8 of the kind-3 box, then a kind-1 box: field 5 is current.
             Case{{kind1, kind3}, "Left PgUp", {" 1  10  10  60  401  0 ", kind3}},
         }) {
        // The header's box count comes from the list, since the last case has two boxes and the
        // others one.
        box.writeLevel("999", level(" " + std::to_string(c.boxes.size()) + "  0  0 ", c.boxes, {}));
        vt::Run run = vt::runHeadless(box, std::string("\"e\" ") + c.keys + " \"1\"" + save);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(box.readLevel("7"), level(" " + std::to_string(c.saved.size()) + "  0  0 ", c.saved, {})) << c.keys;
    }
}

TEST(PropEditFields, PointFieldsOfKindFour) {
    vt::Sandbox box;
    box.writeLevel("999", level(" 0  1  0 ", {}, {" 4  100  100  10  20 "}));
    struct Case {
        const char* keys;
        const char* saved;
    };
    // Kind 4 has five fields: Kind, X, Y, Radius and JForce. Right*5 is therefore back on Kind,
    // and the resulting kind 41 is saved without radius and force.
    for (const Case& c : {Case{"Left", " 4  100  100  10  201 "}, Case{"Left Left", " 4  100  100  101  20 "},
                          Case{"Right*2", " 4  100  1001  10  20 "}, Case{"Right*5", " 41  100  100 "}}) {
        vt::runHeadless(box, std::string("\"e\" ") + c.keys + " \"1\"" + save);
        EXPECT_EQ(box.readLevel("7"), level(" 0  1  0 ", {}, {c.saved})) << c.keys;
    }
}

// Digits and Backspace work on the text form of the value, on X2 here.
TEST(PropEditValues, DigitEntryOnTheTextForm) {
    vt::Sandbox box;
    struct Case {
        const char* x2;
        const char* keys;
        const char* saved;
    };
    // The text edited is the rounded print form, not the stored number. 12345678 shows as
    // 1.234568E+07, so Backspace leaves 1.234568E+0, which is 1.234568, and a 9 makes the exponent
    // 079, too large for a single. A lone minus sign or blank left by Backspace reads as 0, and
    // "2." reads as 2.
    for (const Case& c : {
             Case{" 0", "\"5\"", " 5"},
             Case{" 12", "\"5\"", " 125"},
             Case{" 125", "Backspace", " 12"},
             Case{" 7", "Backspace", " 0"},
             Case{"-3", "\"5\"", "-35"},
             Case{"-3", "Backspace", " 0"},
             Case{" 2.5", "\"5\"", " 2.55"},
             Case{" 2.5", "Backspace", " 2"},
             Case{" 0", "\"0\" \"0\" \"4\"", " 4"},
             Case{" 1234567", "\"8\"", " 1.234568E+07"},
             Case{" 12345678", "Backspace", " 1.234568"},
             // Past single precision: the field keeps its value and editing goes on.
             Case{" 12345678", "\"9\"", " 1.234568E+07"},
             Case{" 12345678", "\"9\" Backspace", " 1.234568"},
             Case{" 1E+30", "\"8\"", " 1E+30"},
             Case{" 1E+30", "\"9\"", " 1E+30"},  // beyond even double precision
         }) {
        // Each x2 brings its own first character, a blank or a minus sign, so the line keeps the
        // form in which numbers are saved.
        const auto line = [](const std::string& x2) { return " 1 -100  10 " + x2 + "  40  0 "; };
        box.writeLevel("999", level(" 1  0  0 ", {line(c.x2)}, {}));
        // Right*3 goes from Kind over X1 and Y1 to X2.
        vt::Run run = vt::runHeadless(box, std::string("\"e\" Right*3 ") + c.keys + save);
        EXPECT_EQ(run.status, 0) << c.x2 << " " << c.keys;
        EXPECT_EQ(box.readLevel("7"), level(" 1  0  0 ", {line(c.saved)}, {})) << c.x2 << " " << c.keys;
    }
}

// A new kind brings the values the slot already holds, 0 where none was read.
TEST(PropEditValues, KindChangeShowsAndSavesTheSlotsValues) {
    vt::Sandbox box;
    struct Case {
        const char* start;
        const char* keys;
        const char* extra;   // row 58 from column 22
        const char* field8;  // row 58 from column 32
        const char* saved;
    };
    // Backspace empties the kind to 0 and the digit then sets the new one. The extra point is
    // shared between kinds 3 and 5, so 30 and 20 carry over, but Speed and Tag are separate
    // fields: the speed of 100 does not turn up as a tag, nor the tag of 7 as a speed.
    for (const Case& c : {
             Case{" 3  10  10  60  40  3  30  20  100 ", "Backspace \"5\"", "TY: 20 ", "  Tag: 0 ", " 5  10  10  60  40  3  30  20  0 "},
             Case{" 5  10  10  60  40  400  30  20  7 ", "Backspace \"3\"", "MY: 20 ", "Speed: 0 ", " 3  10  10  60  40  400  30  20  0 "},
             Case{" 1  10  10  60  40  0 ", "Backspace \"5\"", "TY: 0 ", "  Tag: 0 ", " 5  10  10  60  40  0  0  0  0 "},
         }) {
        box.writeLevel("999", level(" 1  0  0 ", {c.start}, {}));
        // This run ends inside the editor, with the panel still on the page to be read; the run
        // below repeats the same keys and saves.
        vt::Run run = vt::runHeadless(box, std::string("\"e\" ") + c.keys);
        // The width read is the expected text's own length, its closing blank included.
        EXPECT_EQ(run.at(58, 22, static_cast<int>(std::string(c.extra).size())), c.extra) << c.start;
        EXPECT_EQ(run.at(58, 32, static_cast<int>(std::string(c.field8).size())), c.field8) << c.start;
        vt::runHeadless(box, std::string("\"e\" ") + c.keys + save);
        EXPECT_EQ(box.readLevel("7"), level(" 1  0  0 ", {c.saved}, {})) << c.start;
    }
}

TEST(PropEditDelete, LaterObjectsMoveDownWithTheValuesOfTheirKind) {
    vt::Sandbox box;
    box.writeLevel("999", level(header55, fiveBoxes, fivePoints));
    // From box 5, PgDn*2 selects box 3. Deleting it moves box 4 into its place, so the panel shows
    // X1 190 and kind 5.
    vt::Run boxDeleted = vt::runHeadless(box, "\"e\" PgDn*2 Delete");
    EXPECT_EQ(boxDeleted.at(57, 4, 7), "X1: 190");  // the selection stays 3
    EXPECT_EQ(boxDeleted.at(57, 33, 7), "Kind: 5");
    vt::Run pointDeleted = vt::runHeadless(box, "\"e\" PgDn*2 Delete \"o\" PgDn*2 Delete");
    EXPECT_EQ(pointDeleted.at(57, 4, 7), "X:  140");
    EXPECT_EQ(pointDeleted.at(57, 13, 11), "Radius:  10");
    // The runs before did not save, so this one starts from the full level again and repeats both
    // deletions. Points go the same way as boxes: the fourth takes slot 3 along with its radius
    // and force.
    vt::runHeadless(box, std::string("\"e\" PgDn*2 Delete \"o\" PgDn*2 Delete") + save);
    EXPECT_EQ(box.readLevel("7"), level(" 4  4  0 ", {fiveBoxes[0], fiveBoxes[1], fiveBoxes[3], fiveBoxes[4]},
                                        {fivePoints[0], fivePoints[1], fivePoints[3], fivePoints[4]}));
}

// Box 2 is of kind 1, so box 1's slot keeps the extra point and speed it had.
TEST(PropEditDelete, ValuesTheMovedKindLacksStayInTheSlot) {
    vt::Sandbox box;
    box.writeLevel("999", level(" 2  0  0 ", {" 3  10  10  60  40  3  200  50  100 ", " 1  70  10  120  40  5 "}, {}));
    // PgUp wraps from box 2 to box 1, which Delete removes. Box 2's values, its time of 5
    // included, move into slot 1; changing the kind back to 3 then brings the remaining 200, 50
    // and 100 into the saved record.
    vt::runHeadless(box, "\"e\" PgUp Delete Backspace \"3\"" + save);
    EXPECT_EQ(box.readLevel("7"), level(" 1  0  0 ", {" 3  70  10  120  40  5  200  50  100 "}, {}));
}

TEST(PropEditDelete, DeletingTheLastSelectsTheNewLast) {
    vt::Sandbox box;
    box.writeLevel("999", level(header55, fiveBoxes, fivePoints));
    // Number 5 no longer exists after the deletion, so the selection goes to box 4, at X1 190.
    vt::Run run = vt::runHeadless(box, "\"e\" Delete");
    EXPECT_EQ(run.at(57, 4, 7), "X1: 190");
    vt::runHeadless(box, "\"e\" Delete PgUp Delete" + save);  // PgUp wraps at the new count: box 1 goes
    EXPECT_EQ(box.readLevel("7"), level(" 3  5  0 ", {fiveBoxes[1], fiveBoxes[2], fiveBoxes[3]}, fivePoints));
}

// The editor ends when its table is empty; the key after that is the main loop's.
TEST(PropEditTables, AnEmptyTableEndsTheEditorAtOnce) {
    vt::Sandbox box;
    struct Case {
        std::string level;
        const char* keys;
        std::string saved;
    };
    const std::string kind1 = " 1  10  10  60  40  0 ";
    // The table can be empty from the start, on a switch with "o" or after Delete. Objects in the
    // other table do not keep the editor open.
    for (const Case& c : {
             Case{level(" 0  0  0 ", {}, {}), "", level(" 0  0  0 ", {}, {})},
             Case{level(" 1  0  0 ", {kind1}, {}), "\"o\"", level(" 1  0  0 ", {kind1}, {})},
             Case{level(" 0  1  0 ", {}, {fivePoints[0]}), "\"o\"", level(" 0  1  0 ", {}, {fivePoints[0]})},
             Case{level(" 1  1  0 ", {kind1}, {fivePoints[0]}), "Delete", level(" 0  1  0 ", {}, {fivePoints[0]})},
             Case{level(" 1  1  0 ", {kind1}, {fivePoints[0]}), "\"o\" Delete", level(" 1  0  0 ", {kind1}, {})},
         }) {
        box.writeLevel("999", c.level);
        // The constant save is not used because its Esc is not needed: the editor has already
        // ended, so "s" must go straight to the main loop for the level to be saved.
        vt::Run run = vt::runHeadless(box, std::string("\"e\" ") + c.keys + " \"s\" \"7\" Enter");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(box.readLevel("7"), c.saved) << c.keys;
        // Blank rows 57 and 58 show that the panel is gone from the page when the editor ends.
        EXPECT_EQ(run.row(57), std::string(80, ' ')) << c.keys;
        EXPECT_EQ(run.row(58), std::string(80, ' ')) << c.keys;
    }
}

// Tag, radius and jForce have no place for objects numbered above 100.
TEST(PropEditValues, ValuesWithoutAPlaceShowZeroAndTakeNoDigits) {
    vt::Sandbox box;
    // A hundred plain objects come first, so that the one under test is number 101 in its table.
    std::vector<std::string> boxes(100, " 1  10  10  60  40  0 ");
    boxes.push_back(" 5  10  10  60  40  400  30  20  9 ");
    std::vector<std::string> points(100, " 1  20  300 ");
    points.push_back(" 4  140  300  10  20 ");
    box.writeLevel("999", level(" 101  101  0 ", boxes, points));
    // The first Left wraps from Kind to Time and the second reaches Tag, where the 5 has no
    // effect.
    vt::Run tag = vt::runHeadless(box, "\"e\" Left Left \"5\"");
    EXPECT_EQ(tag.status, 0);
    // The record's tag of 9 shows as 0, while its time of 400, checked next, has a place above
    // number 100 as well.
    EXPECT_EQ(tag.at(58, 32, 9), "  Tag: 0 ");
    EXPECT_EQ(tag.at(57, 42, 10), "Time: 400 ");
    // Going left from Kind, the first 5 is typed on JForce and the second on Radius; both stay 0,
    // although the record gave 20 and 10.
    vt::Run force = vt::runHeadless(box, "\"e\" \"o\" Left \"5\" Left \"5\"");
    EXPECT_EQ(force.status, 0);
    EXPECT_EQ(force.at(57, 13, 11), "Radius:  0 ");
    EXPECT_EQ(force.at(58, 13, 11), "JForce:  0 ");
}

}  // namespace
