// The point tools "c" "0" "ß" "j", driven through the editor like a user.
// The cursor starts at (320, 240) and moves 10 pixels per arrow key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model.h"
#include "core/point_tools.h"
#include "platform/page.h"
#include "tests/test_support.h"

namespace {

// Starts with a blank so that it can follow any script. It is a plain char pointer, so one side of
// each + must already be a std::string.
constexpr const char* save5 = " \"s\" \"5\" Enter";

// n points of kind 2 at (5, 5), without the header.
std::vector<std::string> fillerPoints(int n) { return std::vector<std::string>(static_cast<std::size_t>(n), " 2  5  5 "); }

// The records are taken by value because the header is put in front of them. The header's counts
// are the caller's to keep in step with the number of records.
std::string levelOf(const std::string& header, std::vector<std::string> records) {
    records.insert(records.begin(), header);
    return vt::levelText(records);
}

// Placement and a redraw with "#" give the same picture.
TEST(PointTools, ShapesAreTheRenderersAndRedrawTheSame) {
    struct Case {
        const char* key;
        const char* record;
        int colour, across, up;  // horizontal and vertical reach from the centre
    };
    // The last record carries two more values, 10 and 20; its shape reaches 10 pixels across but 2
    // up, a flat ellipse.
    const Case cases[] = {
        {"c", " 1  320  240 ", 14, 3, 3},
        {"0", " 2  320  240 ", 7, 4, 4},
        {"ß", " 3  320  240 ", 8, 4, 4},
        {"j", " 4  320  240  10  20 ", 10, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        vt::Sandbox box;
        // Right*3 takes the cursor 30 pixels away, clear of the widest shape's reach of 10. The
        // shot is taken before "#", so placed.png holds the placement and run.pixels the redraw.
        vt::Run run = vt::runHeadless(box, std::string("\"") + c.key + "\" Right*3" + save5 + " @shot placed.png \"#\"");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(box.readLevel("5"), vt::levelText({" 0  1  0 ", c.record}));
        // The last pixel of the reach must be coloured and the next one blank, which fixes the
        // size exactly: for "c", columns 317 and 323 have colour 14, and 316 and 324 have 0.
        for (int side : {-1, 1}) {
            EXPECT_EQ(run.pixel(320 + side * c.across, 240), c.colour) << side;
            EXPECT_EQ(run.pixel(320 + side * (c.across + 1), 240), 0) << side;
            EXPECT_EQ(run.pixel(320, 240 + side * c.up), c.colour) << side;
            EXPECT_EQ(run.pixel(320, 240 + side * (c.up + 1)), 0) << side;
        }
        EXPECT_EQ(run.pixel(320, 240), 0);
        EXPECT_EQ(vt::readShot(box.dir + "/placed.png"), run.pixels);
        // The blank after the number is part of the check; without it a count of 10 would pass as
        // 1.
        EXPECT_EQ(run.at(1, 68, 8), "L 0 I 1 ");
    }
}

TEST(PointTools, PointInTheMiddleOfABoxPlacementLeavesItPending) {
    struct Case {
        const char* script;
        std::vector<std::string> level;
    };
    // In the first script the point falls between the box's two corners, at (340, 240). In the
    // second it falls after the second corner, at (360, 260), while the third "p" is still to give
    // the extra point (380, 260).
    const std::vector<Case> cases = {
        {"\"r\" Right*2 \"0\" Down*2 \"r\" Right",
         {" 1  1  0 ", " 1  320  240  340  260  0 ", " 2  340  240 "}},
        {"\"p\" Right*2 Down*2 \"p\" Right*2 \"c\" Right*2 \"p\" Right",
         {" 1  1  0 ", " 3  320  240  340  260  3  380  260  100 ", " 1  360  260 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        vt::Sandbox box;
        vt::Run run = vt::runHeadless(box, c.script + std::string(save5));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(box.readLevel("5"), vt::levelText(c.level));
        EXPECT_EQ(run.at(1, 68, 8), "L 1 I 1 ");
    }
}

TEST(PointTools, FullTableRefusesAPoint) {
    vt::Sandbox box;
    // With 199 points loaded, "0" takes the last of the 200 places, and "c" and "j" find none.
    box.writeLevel("999", levelOf(" 0  199  0 ", fillerPoints(199)));
    vt::Run run = vt::runHeadless(box, std::string("\"0\" Right*2 \"c\" Right*2 \"j\" Right*2") + save5);
    ASSERT_EQ(run.status, 0) << run.err;
    auto records = fillerPoints(199);
    records.push_back(" 2  320  240 ");
    EXPECT_EQ(box.readLevel("5"), levelOf(" 0  200  0 ", records));
    // Colour 14 is what "c" draws with, so the refused point has left no shape on the page either.
    EXPECT_EQ(run.count(14), 0);
    EXPECT_EQ(run.pixel(350, 240), 0);
    EXPECT_EQ(run.at(1, 68, 10), "L 0 I 200 ");
}

TEST(PointTools, RadiusAndForceAboveTheHundredthPointHaveNoPlace) {
    vt::Sandbox box;
    box.writeLevel("999", levelOf(" 0  100  0 ", fillerPoints(100)));
    vt::Run run = vt::runHeadless(box, std::string("\"j\" Right*3") + save5);
    ASSERT_EQ(run.status, 0) << run.err;
    // The new point is number 101: its kind and position are kept, but radius and force are saved
    // as 0 where a point with a place for them gets 10 and 20.
    auto records = fillerPoints(100);
    records.push_back(" 4  320  240  0  0 ");
    EXPECT_EQ(box.readLevel("5"), levelOf(" 0  101  0 ", records));
    EXPECT_EQ(run.count(10), 0);  // a flat ellipse of radius 0 covers only the centre, which the cursor restores
}

// What the runner cannot show: fields a tool must leave alone.
TEST(PointToolsModel, OnlyTheKindsFieldsAreSet) {
    model::resetModel();
    platform::resetPage();
    // With no points yet, the new one takes slot 1. These values are put there beforehand so that
    // a write to them would show.
    model::level.points.radius[1] = 7;
    model::level.points.jForce[1] = 8;
    model::editor.cursorX = 100;
    model::editor.cursorY = 50;
    // Values other than the reset ones would be lost if placing a point touched the cursor's saved
    // pixel or a pending box placement.
    model::editor.underCursor = 3;
    model::editor.clickPhase = 1;
    core::placePoint("c");
    EXPECT_EQ(model::level.pointCount, 1.0f);
    EXPECT_EQ(model::level.points.kind[1], 1.0f);
    EXPECT_EQ(model::level.points.x[1], 100.0f);
    EXPECT_EQ(model::level.points.y[1], 50.0f);
    EXPECT_EQ(model::level.points.radius[1], 7.0f);
    EXPECT_EQ(model::level.points.jForce[1], 8.0f);
    EXPECT_EQ(model::editor.underCursor, 3.0f);
    EXPECT_EQ(model::editor.clickPhase, 1.0f);
    // The model is global, so what was set here must not reach the next test in the same process.
    model::resetModel();
}

}  // namespace
