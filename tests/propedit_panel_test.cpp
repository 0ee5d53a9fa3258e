// The property editor's panel on rows 57 and 58, the field mark and the
// marking of the selected objects, read from the page the runner leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/test_support.h"

namespace {

// The colour of the glyph in a text cell; 0 for a blank cell.
int inkOf(const vt::Run& run, int row, int col) {
    for (int y = (row - 1) * 8; y < row * 8; ++y)
        for (int x = (col - 1) * 8; x < col * 8; ++x)
            if (run.pixel(x, y) != 0) return run.pixel(x, y);
    return 0;
}

// An 80-column row holding the given texts at their columns, blanks elsewhere.
std::string rowWith(const std::vector<std::pair<int, std::string>>& texts) {
    std::string row(80, ' ');
    for (const auto& [col, text] : texts) row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return row;
}

const std::string blankRow(80, ' ');
const std::string kind5Box = " 5  100  100  180  140  400  150  160  7 ";
const std::string kind3Box = " 3  100  100  180  140  3  150  160  100 ";
const std::string kind4Point = " 4  300  300  10  20 ";

std::string oneBox(const std::string& b) { return vt::levelText({" 1  0  0 ", b}); }

TEST(PropEditPanel, Kind5BoxShowsAllNineEntriesAndIsMarkedWhite) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 1  1  0 ", kind5Box, " 1  20  300 "}));
    vt::Run run = vt::runHeadless(box, "\"e\"");
    EXPECT_EQ(run.row(57), rowWith({{4, "X1: 100"}, {13, "X2: 180"}, {22, "TX: 150"}, {33, "Kind: 5"}, {42, "Time: 400"}}));
    EXPECT_EQ(run.row(58), rowWith({{4, "Y1: 100"}, {13, "Y2: 140"}, {22, "TY: 160"}, {34, "Tag: 7"}}));
    EXPECT_EQ(inkOf(run, 57, 33), 4);
    EXPECT_EQ(inkOf(run, 57, 39), 4);  // the value is marked with its label
    for (auto [row, col] : std::vector<std::pair<int, int>>{{57, 4}, {57, 8}, {57, 13}, {57, 22}, {57, 42}, {57, 48},
                                                            {58, 4}, {58, 13}, {58, 22}, {58, 34}, {58, 39}})
        EXPECT_EQ(inkOf(run, row, col), 15) << row << "," << col;
    EXPECT_EQ(run.pixel(140, 100), 15);
    EXPECT_EQ(run.pixel(150, 160), 15);  // the extra point
    EXPECT_EQ(run.pixel(23, 300), 14);   // the point table is not current
}

TEST(PropEditPanel, MovingToAKindOneBoxWipesTheExtraEntriesAndRestoresTheOldBox) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 2  0  0 ", " 1  10  10  60  40  0 ", kind5Box}));
    vt::Run run = vt::runHeadless(box, "\"e\" Left PgDn");
    EXPECT_EQ(run.row(57), rowWith({{4, "X1: 10"}, {13, "X2: 60"}, {33, "Kind: 1"}}));
    EXPECT_EQ(run.row(58), rowWith({{4, "Y1: 10"}, {13, "Y2: 40"}}));
    EXPECT_EQ(inkOf(run, 58, 13), 4);  // Time was current: Y2 is the last field now
    EXPECT_EQ(inkOf(run, 57, 33), 15);
    EXPECT_EQ(run.pixel(30, 10), 15);
    EXPECT_EQ(run.pixel(140, 100), 5);
    EXPECT_EQ(run.pixel(150, 160), 5);
}

TEST(PropEditPanel, FieldMarkStandsOnTheCurrentFieldOnly) {
    vt::Sandbox box;
    using Cells = std::vector<std::pair<int, int>>;  // where each field's label starts, in field order
    struct Object {
        std::string level;
        Cells labels;
    };
    const Object box5{oneBox(kind5Box), {{57, 33}, {57, 4}, {58, 4}, {57, 13}, {58, 13}, {57, 22}, {58, 22}, {58, 34}, {57, 42}}};
    const Object box3{oneBox(kind3Box), {{57, 33}, {57, 4}, {58, 4}, {57, 13}, {58, 13}, {57, 22}, {58, 22}, {58, 32}}};
    const Object point4{vt::levelText({" 0  1  0 ", kind4Point}), {{57, 33}, {57, 4}, {58, 4}, {57, 13}, {58, 13}}};
    struct Case {
        const Object& object;
        const char* keys;
        std::size_t field;  // 1-based
    };
    for (const Case& c : {
             Case{box5, "", 1}, Case{box5, "Right", 2}, Case{box5, "Right*2", 3}, Case{box5, "Right*3", 4},
             Case{box5, "Right*4", 5}, Case{box5, "Right*5", 6}, Case{box5, "Right*6", 7}, Case{box5, "Left Left", 8},
             Case{box5, "Left", 9}, Case{box5, "Left Right", 1}, Case{box3, "Left", 8}, Case{box3, "Right*7", 8},
             Case{box3, "Right*8", 1}, Case{point4, "Left", 5}, Case{point4, "Left Left", 4}, Case{point4, "Right*2", 3},
         }) {
        box.writeLevel("999", c.object.level);
        vt::Run run = vt::runHeadless(box, std::string("\"e\" ") + c.keys);
        for (std::size_t f = 1; f <= c.object.labels.size(); ++f) {
            auto [row, col] = c.object.labels[f - 1];
            EXPECT_EQ(inkOf(run, row, col), f == c.field ? 4 : 15) << c.keys << ": field " << f;
        }
    }
}

TEST(PropEditPanel, PointOfKindFourAndItsWhiteEllipse) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 0  1  0 ", kind4Point}));
    vt::Run run = vt::runHeadless(box, "\"e\"");
    EXPECT_EQ(run.row(57), rowWith({{4, "X:  300"}, {13, "Radius:  10"}, {33, "Kind: 4"}}));
    EXPECT_EQ(run.row(58), rowWith({{4, "Y:  300"}, {13, "JForce:  20"}}));
    EXPECT_EQ(run.pixel(310, 300), 15);
    EXPECT_EQ(vt::runHeadless(box, "\"e\" Esc").pixel(310, 300), 10);
}

// The point panel's blank runs do not reach all of a kind-3 box's entries.
TEST(PropEditPanel, SwitchingFromAKind3BoxToAPointLeavesWhatTheRunsMiss) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 1  1  0 ", kind3Box, " 1  300  300 "}));
    vt::Run run = vt::runHeadless(box, "\"e\" \"o\"");
    EXPECT_EQ(run.row(57), rowWith({{4, "X:  300"}, {24, ": 150"}, {33, "Kind: 1"}}));
    EXPECT_EQ(run.row(58), rowWith({{4, "Y:  300"}, {24, ": 160"}, {32, "Speed: 100"}}));
    EXPECT_EQ(inkOf(run, 57, 33), 4);
    EXPECT_EQ(run.pixel(140, 100), 15);  // the box stays marked
    EXPECT_EQ(run.pixel(303, 300), 15);
}

// A four-digit X2 blanks the "K" of "Kind:" unless the field mark writes it again.
TEST(PropEditPanel, LongValuesRunOverLaterEntries) {
    vt::Sandbox box;
    box.writeLevel("999", oneBox(" 1  10  10  1000  40  0 "));
    EXPECT_EQ(vt::runHeadless(box, "\"e\"").at(57, 33, 5), "Kind:");
    EXPECT_EQ(vt::runHeadless(box, "\"e\" Right").at(57, 33, 5), " ind:");
}

TEST(PropEditPanel, NewKindRedrawsTheShape) {
    vt::Sandbox box;
    box.writeLevel("999", oneBox(" 1  100  100  200  140  0 "));
    struct Case {
        const char* keys;
        const char* kind;
        int corner, edge;  // colours of a pixel of a corner circle and of the top edge
    };
    for (const Case& c : {
             Case{"", "Kind: 1 ", 15, 15},
             Case{"Backspace \"6\"", "Kind: 6 ", 15, 0},
             Case{"Backspace \"6\" Esc", "        ", 9, 0},
             Case{"\"6\"", "Kind: 16", 0, 0},
         }) {
        vt::Run run = vt::runHeadless(box, std::string("\"e\" ") + c.keys);
        EXPECT_EQ(run.at(57, 33, 8), c.kind) << c.keys;
        EXPECT_EQ(run.pixel(100, 104), c.corner) << c.keys;
        EXPECT_EQ(run.pixel(150, 100), c.edge) << c.keys;
    }
}

TEST(PropEditClose, EscapeRestoresBothSelectionsAndBlanksThePanel) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 1  1  0 ", kind5Box, kind4Point}));
    vt::Run run = vt::runHeadless(box, "\"e\" \"o\" Esc");
    EXPECT_EQ(run.row(57), blankRow);
    EXPECT_EQ(run.row(58), blankRow);
    EXPECT_EQ(run.pixel(140, 100), 5);
    EXPECT_EQ(run.pixel(150, 160), 5);
    EXPECT_EQ(run.pixel(310, 300), 10);
    // The field mark's colour is not left behind: the save question is white.
    vt::Run asked = vt::runHeadless(box, "\"e\" Esc \"s\"");
    EXPECT_EQ(asked.at(1, 1, 9), "Levelnum:");
    EXPECT_EQ(inkOf(asked, 1, 1), 15);
}

// Delete sets the vacated slot's kind to 0, so restoring it (a shared
// previous selection of 3) draws nothing where the deleted point was.
TEST(PropEditClose, TheVacatedSlotDrawsNothing) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 3  3  0 ", " 1  10  10  60  40  0 ", " 1  70  10  120  40  0 ",
                                        " 1  130  10  180  40  0 ", " 1  20  300 ", " 1  60  300 ", " 1  100  300 "}));
    vt::Run run = vt::runHeadless(box, "\"e\" PgDn \"o\" Delete");
    EXPECT_EQ(run.pixel(103, 300), 0);
    EXPECT_EQ(run.pixel(63, 300), 15);
    EXPECT_EQ(run.pixel(90, 10), 15);  // box 2 stays marked in the table left
    vt::Run closed = vt::runHeadless(box, "\"e\" PgDn \"o\" Delete Esc");
    EXPECT_EQ(closed.pixel(103, 300), 0);
    EXPECT_EQ(closed.pixel(63, 300), 14);
    EXPECT_EQ(closed.pixel(90, 10), 9);
}

// A radius too large to draw hides the point; the editor goes on.
TEST(PropEditPanel, UndrawableRadiusOnlyHidesThePoint) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 0  1  0 ", kind4Point}));
    vt::Run run = vt::runHeadless(box, "\"e\" Left Left \"0\"*4 Right \"1\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.at(57, 13, 16), "Radius:  100000 ");
    EXPECT_EQ(run.at(58, 13, 12), "JForce:  201");
    EXPECT_EQ(run.pixel(310, 300), 0);
    EXPECT_EQ(run.pixel(300, 300), 0);
    vt::runHeadless(box, "\"e\" Left Left \"0\"*4 Esc \"s\" \"7\" Enter");
    EXPECT_EQ(box.readLevel("7"), vt::levelText({" 0  1  0 ", " 4  300  300  100000  20 "}));
}

}  // namespace
