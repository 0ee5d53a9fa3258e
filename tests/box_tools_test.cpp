// The box tools "r" "l" "p" "d" and "R", driven through the editor like a user.
// The cursor starts at (320, 240) and moves 10 pixels per arrow key.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/box_tools.h"
#include "model/model.h"
#include "platform/page.h"
#include "tests/test_support.h"

namespace {

// The leading space lets these be appended straight to a script of keys.
constexpr const char* save5 = " \"s\" \"5\" Enter";
constexpr const char* save6 = " \"s\" \"6\" Enter";

// Slot 1 holds a kind-3 box with speed 77 that "n" leaves behind, so values a
// placement must not touch show in the saved file.
const std::string usedSlot = vt::levelText({" 1  0  0 ", " 3  400  300  420  320  3  430  330  77 "});

// n boxes of kind 2 shrunk to the pixel (5, 5), without the header.
std::vector<std::string> fillerBoxes(int n) { return std::vector<std::string>(static_cast<std::size_t>(n), " 2  5  5  5  5  0 "); }

// The records come by value, so the header goes into a copy and a caller can use its own list
// again.
std::string levelOf(const std::string& header, std::vector<std::string> records) {
    records.insert(records.begin(), header);
    return vt::levelText(records);
}

// The corners must be given in ascending order: with x1 above x2 or y1 above y2 the list is empty,
// and a loop of checks over it would pass without checking a pixel.
std::vector<std::pair<int, int>> outline(int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> s;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (x == x1 || x == x2 || y == y1 || y == y2) s.push_back({x, y});
    return s;
}

TEST(BoxTools, TypicalPlacementIsDrawnAndSavedByteForByte) {
    vt::Sandbox box;
    // From (320, 240) the second press is at (370, 270) and the third at (400, 300). The last
    // Right moves the cursor off the extra point so that the pixel below it can be read.
    vt::Run run = vt::runHeadless(box, std::string("\"p\" Right*5 Down*3 \"p\" Right*3 Down*3 \"p\" Right") + save5);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(box.readLevel("5"), vt::levelText({" 1  0  0 ", " 3  320  240  370  270  3  400  300  100 "}));
    for (auto [x, y] : outline(320, 240, 370, 270)) ASSERT_EQ(run.pixel(x, y), 10) << x << ',' << y;
    EXPECT_EQ(run.pixel(345, 255), 0);
    EXPECT_EQ(run.pixel(400, 300), 10);  // the extra point kept its colour when the cursor left
    // The outline is 51 by 31 pixels, with corners shared: 2 * (51 + 31) - 4 = 160. The one more
    // is the extra point.
    EXPECT_EQ(run.count(10), 160 + 1);
    EXPECT_EQ(run.at(1, 68, 8), "L 1 I 0 ");
}

TEST(BoxTools, FillModeIsTakenAtTheSecondPress) {
    struct Case {
        const char* before;
        const char* between;
        bool filled;
    };
    // "R" toggles the mode, so what counts is whether it was pressed an odd number of times before
    // the second "r", be it before or during the placement.
    const Case cases[] = {
        {"", "", false},
        {"\"R\"", "", true},
        {"\"R\" \"R\"", "", false},
        {"", "\"R\"", true},
        {"\"R\"", "\"R\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("before '") + c.before + "' between '" + c.between + "'");
        vt::Sandbox box;
        vt::Run run = vt::runHeadless(box, std::string(c.before) + " \"r\" Right*2 Down*2 " + c.between + " \"r\" Right" + save5);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.pixel(330, 240), 7);
        // The first of these two pixels is the middle of the box; the other is the innermost pixel
        // at the lower left corner, which shows that a fill reaches right up to the edges.
        EXPECT_EQ(run.pixel(330, 250), c.filled ? 7 : 0);
        EXPECT_EQ(run.pixel(321, 259), c.filled ? 7 : 0);
        // The fill is not recorded.
        EXPECT_EQ(box.readLevel("5"), vt::levelText({" 1  0  0 ", " 1  320  240  340  260  0 "}));
    }
}

TEST(BoxTools, BothPressesOnOnePositionGiveOnePixel) {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, std::string("\"l\" \"l\" Right") + save5);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.pixel(320, 240), 4);
    EXPECT_EQ(run.count(4), 1);
    EXPECT_EQ(box.readLevel("5"), vt::levelText({" 1  0  0 ", " 2  320  240  320  240  0 "}));
}

TEST(BoxTools, CornersPressedInReverseAreDrawnAndWrittenInOrder) {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, std::string("\"r\" Left*3 Up*2 \"r\" Left") + save5);
    ASSERT_EQ(run.status, 0) << run.err;
    // The corners are passed in ascending order here, as outline() needs, although they were
    // pressed the other way round.
    for (auto [x, y] : outline(290, 220, 320, 240)) ASSERT_EQ(run.pixel(x, y), 7) << x << ',' << y;
    EXPECT_EQ(run.pixel(305, 230), 0);
    EXPECT_EQ(box.readLevel("5"), vt::levelText({" 1  0  0 ", " 1  290  220  320  240  0 "}));
}

TEST(BoxTools, PenColourZeroIsInvisibleUntilRedrawnInNine) {
    vt::Sandbox box;
    // Seven presses take the pen from its starting colour 7 down to 0. The shot keeps the page as
    // it was before "#" draws it again.
    vt::Run run = vt::runHeadless(box, "\"-\"*7 \"r\" Right*2 Down*2 \"r\" Right @shot drawn.png \"#\" Right");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto drawn = vt::readShot(box.dir + "/drawn.png");
    // Without this check an empty picture would be indexed out of bounds in the loop below.
    ASSERT_FALSE(drawn.empty());
    for (std::size_t y = 8; y < 430; ++y)  // below the status row, above the separator
        for (std::size_t x = 0; x < 640; ++x) ASSERT_EQ(drawn[y * 640 + x], 0) << x << ',' << y;
    for (auto [x, y] : outline(320, 240, 340, 260)) ASSERT_EQ(run.pixel(x, y), 9) << x << ',' << y;
    // The box is 21 by 21 pixels, so its outline has 4 * 20 = 80. Colour 9 is what the look table
    // gives kind 1, whatever pen drew the box first.
    EXPECT_EQ(run.count(9), 80);
}

// The second key decides kind, colour, time and whether a third press is
// awaited; the third key decides the value set and the extra point's colour.
TEST(BoxTools, KeysMixedWithinOnePlacement) {
    struct Case {
        const char *first, *second, *third;
        const char* record;
        int boxColour, extraColour;
    };
    // The record starts out with time 3, extra point (430, 330) and speed 77 from the used slot.
    // In "p p d" the last key sets no speed, so 77 stays; in "l d p" it sets no tag, so the kind 5
    // record ends in 0. The first key leaves no trace: "r p p" saves the same as "p p p".
    const Case cases[] = {
        {"p", "p", "p", " 3  320  240  340  260  3  360  260  100 ", 10, 10},
        {"d", "d", "d", " 5  320  240  340  260  400  360  260  1 ", 5, 5},
        {"p", "p", "d", " 3  320  240  340  260  3  360  260  77 ", 10, 5},
        {"r", "p", "p", " 3  320  240  340  260  3  360  260  100 ", 10, 10},
        {"l", "d", "p", " 5  320  240  340  260  400  360  260  0 ", 5, 10},
        {"p", "r", "", " 1  320  240  340  260  0 ", 7, 0},
        {"d", "l", "", " 2  320  240  340  260  0 ", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + c.second + c.third);
        vt::Sandbox box;
        box.writeLevel("999", usedSlot);
        // Cases with two presses have an empty third key, which must not become a quoted empty key
        // in the script. Their extra colour of 0 checks that nothing was drawn at that place.
        std::string third = *c.third ? std::string("\"") + c.third + "\"" : "";
        vt::Run run = vt::runHeadless(box, std::string("\"n\" \"") + c.first + "\" Right*2 Down*2 \"" + c.second +
                                               "\" Right*2 " + third + " Right" + save5);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(box.readLevel("5"), vt::levelText({" 1  0  0 ", c.record}));
        EXPECT_EQ(run.pixel(330, 240), c.boxColour);
        EXPECT_EQ(run.pixel(340, 260), c.boxColour);
        EXPECT_EQ(run.pixel(360, 260), c.extraColour);
        EXPECT_EQ(run.at(1, 68, 8), "L 1 I 0 ");
    }
}

TEST(BoxTools, OnePressThenSaveWritesTheHalfPlacedBox) {
    vt::Sandbox box;
    box.writeLevel("999", usedSlot);
    vt::Run run = vt::runHeadless(box, std::string("\"n\" \"p\"") + save5);
    ASSERT_EQ(run.status, 0) << run.err;
    // The first press already counts the box but stores just its first corner. The second corner,
    // time, extra point and speed are those the used slot held before "n".
    EXPECT_EQ(box.readLevel("5"), vt::levelText({" 1  0  0 ", " 3  320  240  420  320  3  430  330  77 "}));
    EXPECT_EQ(run.at(1, 68, 8), "L 1 I 0 ");
}

// Without an end for this case the counter would climb past 3 and no box tool
// would work again.
TEST(BoxTools, TwoPressToolWhileWaitingForTheThirdEndsThePlacement) {
    for (const char* key : {"r", "l"}) {
        SCOPED_TRACE(key);
        vt::Sandbox box;
        box.writeLevel("999", usedSlot);
        // The tool key at (360, 260) ends the first placement. The two "l" presses after it are at
        // (380, 260) and (380, 280) and must form a box of their own, even when the ending key was
        // "l" too.
        vt::Run run = vt::runHeadless(box, std::string("\"n\" \"p\" Right*2 Down*2 \"p\" Right*2 \"") + key +
                                               "\" Right*2 \"l\" Down*2 \"l\" Right" + save5);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(box.readLevel("5"), vt::levelText({" 2  0  0 ", " 3  320  240  340  260  3  430  330  77 ",
                                                      " 2  380  260  380  280  0 "}));
        EXPECT_EQ(run.pixel(360, 260), 0);  // no extra point, nothing drawn
        EXPECT_EQ(run.pixel(350, 260), 0);
        // The second box has no width, so it is a vertical line from y 260 to 280, which is 21
        // pixels. More would mean that the ending key had drawn something.
        EXPECT_EQ(run.count(4), 21);
    }
}

TEST(BoxTools, FullTableRefusesANewBoxAndKeepsThePhase) {
    vt::Sandbox box;
    box.writeLevel("999", levelOf(" 199  0  0 ", fillerBoxes(199)));
    // The first two presses fill the last free slot, 200. The three after it are refused while the
    // cursor moves on to (370, 260), which is where the box in the new level starts.
    vt::Run run = vt::runHeadless(box, std::string("\"r\" Right*2 Down*2 \"r\" Right \"p\" Right \"p\" Right \"d\"") +
                                           save5 + " \"n\" \"r\" Right*2 Down*2 \"r\"" + save6);
    ASSERT_EQ(run.status, 0) << run.err;
    auto full = fillerBoxes(199);
    full.push_back(" 1  320  240  340  260  0 ");
    EXPECT_EQ(box.readLevel("5"), levelOf(" 200  0  0 ", full));
    // Had a refused press counted, these two would not make a box.
    EXPECT_EQ(box.readLevel("6"), vt::levelText({" 1  0  0 ", " 1  370  260  390  280  0 "}));
}

TEST(BoxTools, TagOfABoxAboveTheHundredthHasNoPlace) {
    vt::Sandbox box;
    box.writeLevel("999", levelOf(" 100  0  0 ", fillerBoxes(100)));
    // The same keys save a tag of 1 in a low slot. Box 101 saves 0 instead, yet its extra point is
    // still drawn in colour 5.
    vt::Run run = vt::runHeadless(box, std::string("\"d\" Right*2 Down*2 \"d\" Right*2 \"d\" Right") + save5);
    ASSERT_EQ(run.status, 0) << run.err;
    auto records = fillerBoxes(100);
    records.push_back(" 5  320  240  340  260  400  360  260  0 ");
    EXPECT_EQ(box.readLevel("5"), levelOf(" 101  0  0 ", records));
    EXPECT_EQ(run.pixel(360, 260), 5);
}

TEST(BoxTools, PlacementPendingAcrossNewLevelWritesSlotZero) {
    vt::Sandbox box;
    // "n" empties the table but leaves the placement waiting for its second press, so that press
    // works on slot 0, the current count. Its corner is (340, 260) and the extra point (360, 260).
    vt::Run run = vt::runHeadless(box, std::string("\"p\" Right*2 Down*2 \"n\" \"p\" Right*2 \"p\" Right") + save5 +
                                           " \"r\" Right*2 Down*2 \"r\" Right" + save6);
    ASSERT_EQ(run.status, 0) << run.err;
    // Slot 0 never had a first corner, so the box runs from (0, 0).
    EXPECT_EQ(run.pixel(0, 130), 10);
    EXPECT_EQ(run.pixel(340, 130), 10);
    EXPECT_EQ(run.pixel(170, 260), 10);
    EXPECT_EQ(run.pixel(360, 260), 10);
    // A count of 0 means no box record is saved, so what went into slot 0 shows on the page alone.
    EXPECT_EQ(box.readLevel("5"), vt::levelText({" 0  0  0 "}));
    // The third press brought the placement to its end, so the next "r" starts a normal box in
    // slot 1.
    EXPECT_EQ(box.readLevel("6"), vt::levelText({" 1  0  0 ", " 1  370  260  390  280  0 "}));
}

// What the runner cannot show: the table entries and the counter between presses.
class BoxToolsModel : public ::testing::Test {
protected:
    // The model and the page are global, so each test begins by resetting both; the pen is set to
    // 7 for the checks on underCursor.
    void SetUp() override {
        model::resetModel();
        platform::resetPage();
        model::editor.drawColor = 7;
    }
    void TearDown() override { model::resetModel(); }
    // Sets the cursor directly, without arrow keys, so the presses can be at any position and no
    // cursor movement draws or changes underCursor in between.
    static void press(const char* key, float x, float y) {
        model::editor.cursorX = x;
        model::editor.cursorY = y;
        core::pressBoxTool(key);
    }
};

TEST_F(BoxToolsModel, ReversedCornersAreStoredAsPressed) {
    press("r", 320, 240);
    EXPECT_EQ(model::editor.clickPhase, 1.0f);
    press("r", 290, 220);
    const auto& b = model::level.boxes;
    EXPECT_EQ(model::level.boxCount, 1.0f);
    EXPECT_EQ(model::editor.clickPhase, 0.0f);
    // The table keeps the order of the presses. The saved file has the corners in ascending order,
    // as the test with reversed corners above shows.
    EXPECT_EQ(b.x1[1], 320.0f);
    EXPECT_EQ(b.y1[1], 240.0f);
    EXPECT_EQ(b.x2[1], 290.0f);
    EXPECT_EQ(b.y2[1], 220.0f);
    EXPECT_EQ(b.kind[1], 1.0f);
    // The second press is on a corner of the new box, so the colour noted under the cursor must be
    // the box's own; it is what stays when the cursor leaves.
    EXPECT_EQ(model::editor.underCursor, 7.0f);
}

TEST_F(BoxToolsModel, ThirdKeyDecidesTheValueItSets) {
    // A value set beforehand shows whether the last key writes the speed: "d" must leave the 77
    // alone and set the tag instead.
    model::level.boxes.speed[1] = 77;
    press("p", 320, 240);
    press("p", 340, 260);
    EXPECT_EQ(model::editor.clickPhase, 2.0f);
    EXPECT_EQ(model::editor.underCursor, 10.0f);
    press("d", 360, 260);
    const auto& b = model::level.boxes;
    EXPECT_EQ(model::editor.clickPhase, 0.0f);
    // The second key fixed kind 3 and time 3, and a different third key does not change them; it
    // sets the tag, the extra point and the colour under the cursor.
    EXPECT_EQ(b.kind[1], 3.0f);
    EXPECT_EQ(b.time[1], 3.0f);
    EXPECT_EQ(b.tag[1], 1.0f);
    EXPECT_EQ(b.speed[1], 77.0f);
    EXPECT_EQ(b.auxX[1], 360.0f);
    EXPECT_EQ(b.auxY[1], 260.0f);
    EXPECT_EQ(model::editor.underCursor, 5.0f);
}

TEST_F(BoxToolsModel, TwoPressToolAtTheThirdPressOnlyEndsThePlacement) {
    // The extra point's 11 here and the underCursor of 3 below are marks that no step of this
    // placement would produce, so finding them unchanged proves that the ending press wrote
    // neither.
    model::level.boxes.auxX[1] = 11;
    press("d", 320, 240);
    press("d", 340, 260);
    model::editor.underCursor = 3;
    press("l", 360, 260);
    EXPECT_EQ(model::editor.clickPhase, 0.0f);
    EXPECT_EQ(model::level.boxCount, 1.0f);
    EXPECT_EQ(model::level.boxes.auxX[1], 11.0f);
    EXPECT_EQ(model::level.boxes.tag[1], 0.0f);
    EXPECT_EQ(model::editor.underCursor, 3.0f);
    // The same key at the same place now starts a new box, which shows that the placement had
    // really ended and was not merely paused.
    press("l", 360, 260);
    EXPECT_EQ(model::level.boxCount, 2.0f);
    EXPECT_EQ(model::editor.clickPhase, 1.0f);
}

}  // namespace
