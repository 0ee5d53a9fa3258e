// drawLevel of a full level beside the painter's floor: every pixel store
// its objects make, in number order, set one by one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/full_level.h"
#include "model/model.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace {

void drawLevel(benchmark::State& state) {
    fullLevel();
    platform::resetPage();
    for (auto _ : state) {
        render::drawLevel();
        benchmark::ClobberMemory();
    }
}

struct SetPixel {
    std::uint32_t index;
    std::uint8_t colour;
};

// The pixels of each object as it draws them alone, object after object:
// what a renderer that draws every object in full and in order must store.
std::vector<SetPixel> paintersStores() {
    std::vector<SetPixel> stores;
    auto take = [&](model::Table t, int number) {
        platform::resetPage();
        render::drawShape(t, number);
        for (std::uint32_t i = 0; i < platform::page.pixels.size(); ++i)
            if (platform::page.pixels[i] != 0) stores.push_back({i, platform::page.pixels[i]});
    };
    for (int i = 1; static_cast<float>(i) <= model::level.boxCount; ++i) take(model::Table::boxes, i);
    for (int j = 1; static_cast<float>(j) <= model::level.pointCount; ++j) take(model::Table::points, j);
    return stores;
}

void paintersFloor(benchmark::State& state) {
    fullLevel();
    const std::vector<SetPixel> stores = paintersStores();
    state.counters["stores"] = static_cast<double>(stores.size());
    // Into a picture of the page's size: only the page's own procedures write the page.
    static auto pixels = platform::page.pixels;
    benchmark::DoNotOptimize(pixels.data());
    for (auto _ : state) {
        for (const SetPixel& p : stores) pixels[p.index] = p.colour;
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(drawLevel);
BENCHMARK(paintersFloor);
