// drawLevel against drawing each object on its own with drawShape, which
// goes through the page's general procedures: on seeded random levels the
// page must come out the same, pixels and marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "model/model.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int share = 10;
#else
constexpr int share = 1;
#endif

// Mostly what levels hold: kinds that draw, whole coordinates on the page;
// now and then a fraction, a tie, a place off the page or a value nothing draws.
struct LevelMaker {
    std::mt19937 rng;
    float pick(std::initializer_list<float> odd, float usual) {
        std::uniform_int_distribution<std::size_t> which(0, odd.size() - 1);
        return rng() % 8 == 0 ? odd.begin()[which(rng)] : usual;
    }
    float coordinate(float limit) {
        const float usual = static_cast<float>(rng() % static_cast<unsigned>(limit));
        const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
        return pick({usual + 0.5f, usual + 0.25f, usual - 0.5f, -usual, usual + limit, -0.0f, 4096.5f, 3e9f, -3e9f, inf,
                     nan, limit - 0.5f, -0.5f},
                    usual);
    }
    float kind(int kinds) {
        return pick({0, -1, 2.5f, static_cast<float>(kinds + 1), std::numeric_limits<float>::quiet_NaN()},
                    static_cast<float>(rng() % static_cast<unsigned>(kinds) + 1));
    }
    void level() {
        model::resetModel();
        auto& b = model::level.boxes;
        auto& p = model::level.points;
        model::level.boxCount = pick({-1, 250, 3.5f}, static_cast<float>(rng() % (model::maxBoxes + 1)));
        model::level.pointCount = pick({-1, 250, 3.5f}, static_cast<float>(rng() % (model::maxPoints + 1)));
        for (int i = 1; i <= model::maxBoxes; ++i) {
            b.kind[i] = kind(6);
            b.x1[i] = coordinate(640), b.y1[i] = coordinate(480), b.x2[i] = coordinate(640), b.y2[i] = coordinate(480);
            b.auxX[i] = coordinate(640), b.auxY[i] = coordinate(480);
        }
        for (int j = 1; j <= model::maxPoints; ++j) {
            p.kind[j] = kind(4);
            p.x[j] = coordinate(640), p.y[j] = coordinate(480);
            if (j <= model::maxTagged) p.radius[j] = pick({-3, 40000, 2.5f, 700}, static_cast<float>(rng() % 40));
        }
    }
};

bool samePage(const platform::Page& a, const platform::Page& b) {
    return a.pixels == b.pixels && a.cells == b.cells && a.drawnOver == b.drawnOver && a.rowsWritten == b.rowsWritten &&
           a.textRow == b.textRow && a.textCol == b.textCol && a.textColor == b.textColor;
}

TEST(RenderSameness, DrawLevelDrawsWhatEachShapeDrawsInTurn) {
    LevelMaker make{std::mt19937(26)};
    static platform::Page before, reference;
    int wrong = 0;
    for (int n = 0; n < 10000 / share; ++n) {
        make.level();
        // A page that already shows something, with some marks set.
        platform::resetPage();
        render::drawShape(model::Table::boxes, 1, 7);
        platform::page.rowsWritten = {};
        platform::addRows(platform::page.rowsWritten, static_cast<int>(make.rng() % 480), 479);
        before = platform::page;

        const float boxes = model::level.boxCount, points = model::level.pointCount;
        for (int i = 1; i <= model::maxBoxes && static_cast<float>(i) <= boxes; ++i) render::drawShape(model::Table::boxes, i);
        for (int j = 1; j <= model::maxPoints && static_cast<float>(j) <= points; ++j) render::drawShape(model::Table::points, j);
        reference = platform::page;

        platform::page = before;
        render::drawLevel();
        if (!samePage(platform::page, reference) && ++wrong <= 5) ADD_FAILURE() << "level " << n << " draws another page";
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
