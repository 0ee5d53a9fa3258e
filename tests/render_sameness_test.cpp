// drawLevel draws what drawing each object by itself draws, and marks the
// same rows, on random levels: kinds of every sort, coordinates on and off
// the page, fractions and radii that cannot be drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "model/model.h"
#include "platform/page.h"
#include "platform/shape_run.h"
#include "render/shapes.h"
#include "tests/test_support.h"

namespace {

// Fills the global model, every slot of both tables and not just those within the counts, so a
// renderer that reads past a count would draw something extra.
void randomLevel(std::mt19937& rng) {
    model::resetModel();
    auto pick = [&](std::initializer_list<float> values) { return values.begin()[rng() % values.size()]; };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    auto coordinate = [&] {
        // The remainder is made an int before 60 is taken off; unsigned arithmetic would wrap
        // below zero. The range is -60 to 699, beyond the 640 by 480 page on all sides.
        const float whole = static_cast<float>(static_cast<int>(rng() % 760) - 60);
        // One coordinate in 40 is an extreme: not a number, infinite, too large for a 32-bit int
        // (3e9), or half a pixel around the page's edges.
        if (rng() % 40 == 0) return pick({nan, inf, -inf, 3e9f, -3e9f, 4096.5f, -0.0f, 639.5f, 479.5f, -0.5f});
        return rng() % 4 == 0 ? whole + pick({0.5f, 0.25f, -0.5f, 0.75f}) : whole;
    };
    // Mostly a few dozen objects, now and then full tables.
    const bool full = rng() % 50 == 0;
    model::level.boxCount = static_cast<float>(full ? model::maxBoxes : rng() % 41);
    model::level.pointCount = static_cast<float>(full ? model::maxPoints : rng() % 41);
    for (int i = 1; i <= model::maxBoxes; ++i) {
        // The float nearest to 16777217 is 16777216, and nextafter gives the largest float below
        // 1, which truncation would turn into 0 and rounding into 1.
        auto& b = model::level.boxes;
        // Beside the kinds, values that are near them or share the high bits of one.
        b.kind[i] = rng() % 8 ? pick({1, 2, 3, 4, 5, 6, 1, 3, 5, 0, 7, 3.5f, -1})
                              : pick({3.25f, 4.5f, 5.5f, -3, -6, 9, 6.5f, nan, -0.0f, 1e-45f, 16777217.0f, std::nextafter(1.0f, 0.0f)});
        b.x1[i] = coordinate();
        b.y1[i] = coordinate();
        // Two boxes in three reach 0 to 79 pixels right of x1. The rest take an unrelated x2,
        // which may lie left of x1.
        b.x2[i] = rng() % 3 ? b.x1[i] + static_cast<float>(rng() % 80) : coordinate();
        b.y2[i] = rng() % 3 ? b.y1[i] + static_cast<float>(rng() % 60) : coordinate();
        b.auxX[i] = coordinate();
        b.auxY[i] = coordinate();
    }
    for (int j = 1; j <= model::maxPoints; ++j) {
        auto& p = model::level.points;
        p.kind[j] = rng() % 8 ? pick({1, 2, 3, 4, 4, 4, 0, 5, 2.5f}) : pick({3.25f, 4.5f, 1.5f, -4, -1, 12, nan, -0.0f, 1e-45f});
        p.x[j] = coordinate();
        p.y[j] = coordinate();
        // Radii are filled only up to maxTagged, which can be fewer than the points.
        if (j <= model::maxTagged) p.radius[j] = pick({10, 0, 3, 25.5f, -5, 120, 4});
    }
}

TEST(RendererSameness, DrawLevelDrawsAndMarksWhatEachObjectDrawnAloneDoes) {
    // A fixed seed gives the same levels on each run, so the number in a failure message leads
    // back to the same level.
    std::mt19937 rng(19);
    for (int n = 0; n < 10000 / vt::sanitizerShare; ++n) {
        randomLevel(rng);
        platform::resetPage();
        platform::page.rowsWritten = {};
        // Boxes first, then points, each in table order. Later shapes paint over earlier ones, so
        // drawLevel has to arrive at the same overlaps.
        for (int i = 1; static_cast<float>(i) <= model::level.boxCount; ++i) render::drawShape(model::Table::boxes, i);
        for (int j = 1; static_cast<float>(j) <= model::level.pointCount; ++j) render::drawShape(model::Table::points, j);
        const platform::Page reference = platform::page;
        platform::resetPage();
        platform::page.rowsWritten = {};
        render::drawLevel();
        // Compared inside ASSERT_TRUE, so that a failure prints the level's number and not two
        // whole pages.
        ASSERT_TRUE(platform::page.pixels == reference.pixels) << "level " << n;
        ASSERT_TRUE(platform::page.rowsWritten == reference.rowsWritten) << "level " << n;
        ASSERT_TRUE(platform::page.drawnOver == reference.drawnOver) << "level " << n;
    }
}

// A run's shapes, one at a time, draw and mark what the page's own
// procedures draw and mark: circles of every aspect the page knows, boxes and
// pixels on it, at its edges and off it.
TEST(RendererSameness, ARunDrawsAndMarksWhatThePageProceduresDo) {
    std::mt19937 rng(31);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    auto pick = [&](std::initializer_list<float> values) { return values.begin()[rng() % values.size()]; };
    auto coordinate = [&] {
        if (rng() % 20 == 0) return pick({nan, inf, -inf, 3e9f, 4096.5f, -0.0f, 639.5f, 479.5f, -0.5f, 4095.5f});
        return static_cast<float>(static_cast<int>(rng() % 700) - 30) + pick({0, 0, 0.5f, 0.25f, -0.5f});
    };
    // Times 256, the aspects 1.00195 and 0.99805 come to about 256.499 and 255.501, each just
    // within half a unit of the 256 passed for a plain circle.
    const float aspects[] = {0.18f, 1, 0.5f, 1.5f, 3, 300, 0.001f, -0.3f, -2, 1.00195f, 0.99805f, nan, inf, -1e9f};
    for (int n = 0; n < 10000 / vt::sanitizerShare; ++n) {
        const float x = coordinate(), y = coordinate();
        const auto c = static_cast<std::uint8_t>(rng() % 16);
        const int shape = static_cast<int>(rng() % 4);
        const float r = pick({0, 3, 4, 10, 25.5f, 2.5f, 300, -1, 4095.5f, 40000, nan});
        const float aspect = aspects[rng() % std::size(aspects)];
        // The second corner lies from 10 pixels before the first to 79 across or 59 down after it,
        // so some boxes are turned round.
        const float x2 = x + static_cast<float>(rng() % 90) - 10, y2 = y + static_cast<float>(rng() % 70) - 10;
        // Draws the one shape on a fresh page, through a run or directly, and returns a copy of
        // the page, since the next call starts by resetting it.
        auto draw = [&](bool run) {
            platform::resetPage();
            platform::page.rowsWritten = {};
            platform::ShapeRun shapes;
            if (shape == 0) run ? platform::runBox(shapes, x, y, x2, y2, c) : platform::drawBox(x, y, x2, y2, c);
            if (shape == 1) run ? platform::runPixel(shapes, x, y, c) : platform::setPixel(x, y, c);
            // drawCircle without an aspect is matched by a run circle with aspect 1 and squash
            // 256.
            if (shape == 2) run ? platform::runCircle(shapes, x, y, r, c, 1.0f, 256) : platform::drawCircle(x, y, r, c);
            if (shape == 3)
                run ? platform::runCircle(shapes, x, y, r, c, aspect, platform::squashOf(aspect)) : platform::drawCircle(x, y, r, c, aspect);
            // The run is ended before the page is copied. In direct mode it holds no shape, and
            // ending it must then change nothing.
            platform::endShapeRun(shapes);
            return platform::page;
        };
        const platform::Page reference = draw(false), ran = draw(true);
        const auto where = ::testing::Message() << "shape " << shape << " at " << x << "," << y << " to " << x2 << "," << y2
                                                << " radius " << r << " aspect " << aspect;
        ASSERT_TRUE(ran.pixels == reference.pixels) << where;
        ASSERT_TRUE(ran.rowsWritten == reference.rowsWritten) << where;
        ASSERT_TRUE(ran.drawnOver == reference.drawnOver) << where;
    }
}

// An outline is its four edges, each drawn as a line, clipped alike.
TEST(RendererSameness, ABoxIsItsFourEdges) {
    std::mt19937 rng(26);
    auto coordinate = [&] { return static_cast<float>(static_cast<int>(rng() % 800) - 80) + (rng() % 3 == 0 ? 0.5f : 0.0f); };
    for (int n = 0; n < 10000; ++n) {
        // The corners are independent, so x1 may exceed x2. Colour 0 is left out because it is the
        // blank page's own and would show no edge.
        const float x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate(), c = static_cast<float>(1 + rng() % 15);
        platform::resetPage();
        platform::drawLine(x1, y1, x2, y1, c);
        platform::drawLine(x1, y2, x2, y2, c);
        platform::drawLine(x1, y1, x1, y2, c);
        platform::drawLine(x2, y1, x2, y2, c);
        // Kept as a copy, as the reset that follows clears the page. The edges share their corner
        // pixels, but all have one colour, so their order does not matter.
        const auto edges = platform::page.pixels;
        platform::resetPage();
        platform::drawBox(x1, y1, x2, y2, c);
        ASSERT_TRUE(platform::page.pixels == edges) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

// A kind has a look exactly when it equals one of the whole numbers the
// looks are for, and then it is that kind's look.
TEST(RendererSameness, KindsLookedUpByTheirWholeNumber) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float kinds[] = {0, -0.0f, 1, 2, 3, 4, 5, 6, 7, 3.5f, -1, nan, inf, -inf, 1e-45f, std::nextafter(1.0f, 0.0f),
                           std::nextafter(6.0f, 7.0f), std::nextafter(4.0f, 5.0f), 16777217.0f, 4294967296.0f};
    for (const float k : kinds) {
        // For nan the comparison is false, as nan equals nothing. Infinity equals its own floor
        // and -0.0 counts as whole, so the range check below has to exclude them.
        const bool whole = k == std::floor(k);
        const auto box = render::lookOf(model::Table::boxes, k), point = render::lookOf(model::Table::points, k);
        EXPECT_EQ(box.has_value(), whole && k >= 1 && k <= 6) << k;
        EXPECT_EQ(point.has_value(), whole && k >= 1 && k <= 4) << k;
        // An empty optional must not be read, so the kind is compared only where there is a look.
        if (box) {
            EXPECT_EQ(box->kind, k);
        }
        if (point) {
            EXPECT_EQ(point->kind, k);
        }
    }
}

}  // namespace
