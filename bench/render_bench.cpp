// drawLevel beside its floors: the pixel stores a painter must make.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/full_level.h"
#include "bench/interleaved.h"
#include "model/model.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace bench {

namespace {

struct Store {
    std::uint32_t index;
    std::uint8_t colour;
};

// The pixels drawn on the page since it was cleared, in page order.
void collect(std::vector<Store>& stores) {
    platform::forEachRowRun(platform::page.rowsWritten, [&](int first, int end) {
        for (auto i = static_cast<std::uint32_t>(first * platform::pageWidth); i < static_cast<std::uint32_t>(end * platform::pageWidth); ++i)
            if (platform::page.pixels[i] != 0) stores.push_back({i, platform::page.pixels[i]});
    });
}

void clearPage() {
    platform::resetPage();
    platform::page.rowsWritten = {};
}

// Every object's own pixels, object after object in drawing order: what a
// renderer that must draw them in number order stores at the least.
std::vector<Store> painterStores() {
    std::vector<Store> stores;
    for (const model::Table t : {model::Table::boxes, model::Table::points}) {
        const int n = static_cast<int>(t == model::Table::boxes ? model::level.boxCount : model::level.pointCount);
        for (int i = 1; i <= n; ++i) {
            clearPage();
            render::drawShape(t, i);
            collect(stores);
        }
    }
    return stores;
}

// The level's distinct pixels.
std::vector<Store> distinctStores() {
    std::vector<Store> stores;
    clearPage();
    render::drawLevel();
    collect(stores);
    return stores;
}

// 200 boxes of every kind and 200 points of every kind, each in a 32 x 24
// cell of its own, so that no two share a pixel.
void separateLevel() {
    model::resetModel();
    model::level.boxCount = model::maxBoxes;
    model::level.pointCount = model::maxPoints;
    auto& b = model::level.boxes;
    auto& p = model::level.points;
    for (int cell = 0; cell < model::maxBoxes + model::maxPoints; ++cell) {
        const auto x = static_cast<float>(cell % 20 * 32), y = static_cast<float>(cell / 20 * 24);
        if (cell < model::maxBoxes) {
            const int i = cell + 1;
            b.kind[i] = static_cast<float>(cell % 6 + 1);
            b.x1[i] = x + 4, b.y1[i] = y + 4, b.x2[i] = x + 27, b.y2[i] = y + 19;
            b.auxX[i] = x + 15, b.auxY[i] = y + 11;
        } else {
            const int j = cell - model::maxBoxes + 1;
            p.kind[j] = static_cast<float>(cell % 4 + 1);
            p.x[j] = x + 16, p.y[j] = y + 12;
            if (j <= model::maxTagged) p.radius[j] = 10;
        }
    }
}

PairedRow row(const char* figure, const char* floorName, double goal, const std::vector<Store>& stores) {
    clearPage();
    render::drawLevel();
    // Into a picture of the page's size: only the page's own procedures write the page.
    static auto pixels = platform::page.pixels;
    const Paired paired = timePaired([] { render::drawLevel(); },
                                     [&] {
                                         for (const Store& s : stores) pixels[s.index] = s.colour;
                                         asm volatile("" : : "r"(pixels.data()) : "memory");
                                     });
    return {figure, std::to_string(stores.size()) + " " + floorName, goal, paired};
}

}  // namespace

std::vector<PairedRow> renderRows() {
    std::vector<PairedRow> rows;
    fullLevel();
    const std::vector<Store> painter = painterStores();
    rows.push_back(row("`drawLevel` of a full level", "its objects' own pixels stored one by one, in order", 1.2, painter));
    separateLevel();
    const std::vector<Store> distinct = distinctStores();
    rows.push_back(row("`drawLevel` of 200 boxes and 200 points apart", "its distinct pixels stored one by one", 1.5, distinct));
    return rows;
}

}  // namespace bench
