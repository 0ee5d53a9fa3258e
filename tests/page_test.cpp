// Drawing on the page: rounding, clipping, colours and circle shapes, checked by pixels.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <set>
#include <utility>

#include "platform/page.h"

namespace {

using platform::page;
using Pixels = std::set<std::pair<int, int>>;

// The pixels that are not colour 0.
Pixels drawn() {
    // A set makes the comparison one of membership, so the order of drawing and pixels drawn twice
    // make no difference.
    Pixels s;
    for (int y = 0; y < platform::pageHeight; ++y)
        for (int x = 0; x < platform::pageWidth; ++x)
            if (page.pixels[static_cast<std::size_t>(y * platform::pageWidth + x)]) s.insert({x, y});
    return s;
}

// Both corners belong to the rectangle, and they must come in ascending order: with x1 > x2 or y1
// > y2 the loops never run and the set is empty.
Pixels rect(int x1, int y1, int x2, int y2) {
    Pixels s;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) s.insert({x, y});
    return s;
}

// Keeps the border of rect's pixels, so its corners must ascend too; outline(10, 5, 20, 15) is 11
// by 11 pixels less the 9 by 9 inside, 40 in all.
Pixels outline(int x1, int y1, int x2, int y2) {
    Pixels s;
    for (auto p : rect(x1, y1, x2, y2))
        if (p.first == x1 || p.first == x2 || p.second == y1 || p.second == y2) s.insert(p);
    return s;
}

// Applied after outline, so that an edge off the page vanishes instead of moving to the page's
// border: of outline(-5, -5, 5, 5) only the parts in column 5 and row 5 stay, 11 pixels.
Pixels clipped(const Pixels& all) {
    Pixels s;
    for (auto [x, y] : all)
        if (x >= 0 && x < platform::pageWidth && y >= 0 && y < platform::pageHeight) s.insert({x, y});
    return s;
}

struct DrawCase {
    const char* name;
    std::function<void()> draw;
    Pixels expected;
};

TEST(PageDrawing, PixelsMatchTable) {
    // Far outside the range of int, so these coordinates must be limited before they are converted
    // to int.
    const float huge = FLT_MAX;
    // The expected sets are complete: a stray pixel fails a case as a missing one does. Halves go
    // to the even neighbour, so (2.5, 3.5) lands on (2, 4), and a radius of 32767.5 becomes 32768.
    // The line to x 640 ends one past the last column and is expected up to 639.
    const std::vector<DrawCase> cases = {
        {"pixel rounds halves to even", [] { platform::setPixel(2.5f, 3.5f, 1); }, {{2, 4}}},
        {"pixel rounds 1.5 up", [] { platform::setPixel(1.5f, 0.4f, 1); }, {{2, 0}}},
        {"pixel off the page", [] { platform::setPixel(-1, 0, 1); platform::setPixel(640, 479, 1); platform::setPixel(0, 480, 1); }, {}},
        {"pixel at huge coordinates", [=] { platform::setPixel(huge, -huge, 1); }, {}},
        {"box in any corner order", [] { platform::drawBox(20, 15, 10, 5, 3); }, outline(10, 5, 20, 15)},
        {"box with equal corners is a pixel", [] { platform::drawBox(7, 7, 7, 7, 3); }, {{7, 7}}},
        {"box clipped at the left and top", [] { platform::drawBox(-5, -5, 5, 5, 2); }, clipped(outline(-5, -5, 5, 5))},
        {"box clipped at the right and bottom", [] { platform::drawBox(635, 475, 700, 500, 2); }, clipped(outline(635, 475, 700, 500))},
        {"box from far off the page", [=] { platform::drawBox(-huge, 100, huge, 100, 2); }, rect(0, 100, 639, 100)},
        {"box entirely off the page", [=] { platform::drawBox(huge, huge, huge / 2, huge / 2, 2); }, {}},
        {"filled box", [] { platform::fillBox(3, 4, 1, 2, 5); }, rect(1, 2, 3, 4)},
        {"filled box over the whole page and beyond", [=] { platform::fillBox(-huge, -huge, huge, huge, 5); }, rect(0, 0, 639, 479)},
        {"line with both ends", [] { platform::drawLine(0, 430, 640, 430, 7); }, rect(0, 430, 639, 430)},
        {"diagonal line", [] { platform::drawLine(0, 0, 3, 3, 7); }, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"diagonal line from far away keeps its slope", [] { platform::drawLine(-1000, -1000, 2, 2, 7); }, {{0, 0}, {1, 1}, {2, 2}}},
        {"circle radius 0 is its centre", [] { platform::drawCircle(50, 50, 0, 4); }, {{50, 50}}},
        {"negative radius draws nothing", [] { platform::drawCircle(50, 50, -1, 4); }, {}},
        {"radius 32768 draws nothing", [] { platform::drawCircle(50, 50, 32767.5f, 4); }, {}},
        {"circle with a huge centre", [=] { platform::drawCircle(huge, huge, 3, 4); }, {}},
    };
    for (const auto& c : cases) {
        // The page is shared by the cases; without this the pixels of earlier ones would be
        // counted again.
        platform::resetPage();
        c.draw();
        EXPECT_EQ(drawn(), c.expected) << c.name;
    }
}

TEST(PageDrawing, ColourAbove15DrawsAs15AndGetPixelReadsBack) {
    platform::resetPage();
    platform::setPixel(10, 10, 200);
    platform::setPixel(11, 10, 9);
    EXPECT_EQ(platform::getPixel(10, 10), 15);
    EXPECT_EQ(platform::getPixel(11, 10), 9);
    EXPECT_EQ(platform::getPixel(12, 10), 0);
    // -1 tells a place off the page from a blank pixel's 0. Column 640 is one past the last, and
    // -0.6 rounds to column -1.
    EXPECT_EQ(platform::getPixel(640, 10), -1);
    EXPECT_EQ(platform::getPixel(-0.6f, 10), -1);
    EXPECT_EQ(platform::getPixel(-0.5f, 10), 0);  // -0.5 rounds to the even 0
}

// Offsets from the centre of what a circle drew.
Pixels circleOffsets(float r, std::optional<float> aspect) {
    platform::resetPage();
    // From this centre even the radius of 100 used below stays on the page, so clipping cannot
    // spoil the shape.
    platform::drawCircle(320, 240, r, 14, aspect);
    Pixels s;
    for (auto [x, y] : drawn()) s.insert({x - 320, y - 240});
    return s;
}

TEST(PageDrawing, CirclesAreSymmetricReachTheirRadiiAndLeaveTheCentre) {
    struct Case {
        float r;
        std::optional<float> aspect;
        int reachX, reachY;
    };
    // An aspect below 1 flattens the circle and one above 1 narrows it: 10 × 0.18 = 1.8 gives a
    // height of 2, and 8 / 2.0 gives a width of 4. The radius 4.5 reaches 4, the even neighbour.
    for (const Case& c : {Case{3, {}, 3, 3}, Case{4, {}, 4, 4}, Case{10, 0.18f, 10, 2}, Case{25, {}, 25, 25},
                          Case{8, 2.0f, 4, 8}, Case{4.5f, {}, 4, 4}}) {
        Pixels s = circleOffsets(c.r, c.aspect);
        SCOPED_TRACE(testing::Message() << "r=" << c.r << " aspect=" << c.aspect.value_or(1));
        EXPECT_FALSE(s.count({0, 0}));
        for (auto [x, y] : s) {
            EXPECT_TRUE(s.count({-x, y}) && s.count({x, -y}));
            EXPECT_LE(std::abs(x), c.reachX);
            EXPECT_LE(std::abs(y), c.reachY);
        }
        // The loop above sets upper limits, which an empty set would also meet; these two checks
        // demand that the limits are reached.
        EXPECT_TRUE(s.count({c.reachX, 0}) && s.count({-c.reachX, 0}));
        EXPECT_TRUE(s.count({0, c.reachY}) && s.count({0, -c.reachY}));
    }
}

TEST(PageDrawing, CircleOfRadiusThreeIsTheExpectedRing) {
    // One quadrant's five points are mirrored into the others. Points on an axis coincide with
    // their own mirror images, so the 20 insertions leave 16 pixels.
    Pixels expected;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 3}})
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) expected.insert({sx * x, sy * y});
    EXPECT_EQ(circleOffsets(3, {}), expected);
}

TEST(PageDrawing, AspectIsRoundedToWhole256ths) {
    // 0.18 acts as 46/256; 0.1797 is the same 256th, 0.19 is not.
    EXPECT_EQ(circleOffsets(100, 0.18f), circleOffsets(100, 46.0f / 256));
    EXPECT_EQ(circleOffsets(100, 0.1797f), circleOffsets(100, 0.18f));
    // 0.19 × 256 = 48.64 rounds to 49, not 46; at radius 100 that is a height of about 19 instead
    // of 18, enough to show in the pixels.
    EXPECT_NE(circleOffsets(100, 0.19f), circleOffsets(100, 0.18f));
}

TEST(PageDrawing, ClearScreenBlanksThePageAndHomesTheText) {
    platform::resetPage();
    // The page is filled and the text position moved first, so that clearScreen has something to
    // undo.
    platform::fillBox(0, 0, 639, 479, 3);
    page.textRow = 30;
    page.textCol = 40;
    platform::clearScreen();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(page.textRow, 1);
    EXPECT_EQ(page.textCol, 1);
}

}  // namespace
