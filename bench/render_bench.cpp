// drawLevel of a full level beside setting the pixels it sets, one by one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/full_level.h"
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

void pixelsFloor(benchmark::State& state) {
    fullLevel();
    platform::resetPage();
    render::drawLevel();
    std::vector<SetPixel> set;
    for (std::uint32_t i = 0; i < platform::page.pixels.size(); ++i)
        if (platform::page.pixels[i] != 0) set.push_back({i, platform::page.pixels[i]});
    state.counters["pixels"] = static_cast<double>(set.size());
    // Into a picture of the page's size: only the page's own procedures write the page.
    static auto pixels = platform::page.pixels;
    for (auto _ : state) {
        for (const SetPixel& p : set) pixels[p.index] = p.colour;
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(drawLevel);
BENCHMARK(pixelsFloor);
