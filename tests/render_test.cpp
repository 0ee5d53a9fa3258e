// The level renderer: every kind in its shape and colour, through the runner.
#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(Renderer, EveryKindHasItsShapeAndColour) {
    vt::Sandbox box;
    // The header announces 7 boxes and 4 points. The seventh box has kind 3.5 and must leave its
    // outline at 0.
    box.writeLevel("999", vt::levelText({
        " 7  4  0 ",
        " 1  10  10  50  30  0 ",
        " 2  60  10  100  30  0 ",
        " 3  110  10  150  30  3  160  40  100 ",
        " 4  200  10  240  30  0 ",
        " 5  250  10  290  30  400  300  40  1 ",
        " 6  350  20  380  20  0 ",
        " 3.5  10  100  50  130  0 ",
        " 1  20  300 ",
        " 2  60  300 ",
        " 3  100  300 ",
        " 4  150  300  20  20 ",
    }));
    vt::Run run = vt::runHeadless(box, "");
    struct Case {
        int x, y, colour;
    };
    // Each pixel is worked out from a record above. Kind 6 gives circles of radius 4 around
    // (350,20) and (380,20), hence x 354, x 384 and y 16, with 0 between them at x 365. The last
    // point has a circle of radius 4 (y 296) inside one of radius 20 (x 130 and 170), so x 171 is
    // already outside.
    for (const Case& c : {Case{10, 20, 9}, Case{30, 30, 9}, Case{30, 20, 0}, Case{60, 10, 4}, Case{130, 30, 10},
                          Case{160, 40, 10}, Case{200, 20, 2}, Case{290, 20, 5}, Case{300, 40, 5},
                          Case{354, 20, 9}, Case{350, 16, 9}, Case{384, 20, 9}, Case{365, 20, 0}, Case{350, 20, 0},
                          Case{10, 100, 0}, Case{30, 130, 0},
                          Case{23, 300, 14}, Case{64, 300, 7}, Case{100, 296, 8}, Case{170, 300, 10},
                          Case{130, 300, 10}, Case{150, 296, 10}, Case{150, 300, 0}, Case{171, 300, 0}}) {
        EXPECT_EQ(run.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    }
}

TEST(Renderer, RedrawTwiceEqualsOnceAndBoxesThenPointsInNumberOrder) {
    vt::Sandbox box;
    // Overlapping objects: box 2 covers box 1, the point covers both.
    box.writeLevel("999", vt::levelText({" 2  1  0 ", " 1  100  100  200  200  0 ", " 2  100  100  150  150  0 ",
                                        " 1  100  103 "}));
    vt::Run once = vt::runHeadless(box, "\"#\"");
    vt::Run twice = vt::runHeadless(box, "\"#\" \"#\"");
    EXPECT_EQ(once.pixels, twice.pixels);
    // Both boxes share the left edge at x 100, where the later one must win. At x 170 the top edge
    // is box 1's alone. The point's radius of 3 takes it from y 103 up to y 100, over the shared
    // corner.
    EXPECT_EQ(once.pixel(100, 120), 4);
    EXPECT_EQ(once.pixel(170, 100), 9);
    EXPECT_EQ(once.pixel(100, 100), 14);
}

TEST(Renderer, CountsDecideWhatIsDrawn) {
    vt::Sandbox box;
    // 1.5 boxes read and draw one; the second record is read as the points.
    box.writeLevel("999", vt::levelText({" 1.5  1  0 ", " 1  10  10  20  20  0 ", " 1  300  200 "}));
    vt::Run run = vt::runHeadless(box, "");
    EXPECT_EQ(run.pixel(10, 10), 9);
    EXPECT_EQ(run.pixel(303, 200), 14);
}

TEST(Renderer, AnUndrawableRadiusHidesOnlyThatPoint) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 0  3  0 ", " 4  100  100  40000  20 ", " 4  200  100  -5  20 ",
                                        " 1  300  100 "}));
    vt::Run run = vt::runHeadless(box, "\"#\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.pixel(303, 100), 14);
    // Only the two points of kind 4 could bring in colour 10, so 0 means their inner circle is
    // left out too.
    EXPECT_EQ(run.count(10), 0);
}

}  // namespace
