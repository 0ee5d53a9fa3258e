// The undo history keeps its runs and value changes packed: packed and read
// back they are the same runs and changes, and applied they put back the same
// pixels and values as the plain forms do. The level's changes are those of
// a look at every word.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "core/state_diff.h"
#include "tests/test_support.h"

namespace core {

bool operator==(const PixelRun& a, const PixelRun& b) {
    return a.start == b.start && a.length == b.length && a.before == b.before && a.after == b.after;
}
bool operator==(const ValueChange& a, const ValueChange& b) {
    return a.word == b.word && a.before == b.before && a.after == b.after;
}

}  // namespace core

namespace {

using core::PagePixels;
using core::PixelRun;
using core::Side;
using core::ValueChange;

// Spans of random length and colour, pixels of other colours among them.
void paintSpans(std::mt19937& rng, PagePixels& to, int spans) {
    const std::size_t n = to.size();
    for (int k = spans; k > 0; --k) {
        const std::size_t at = rng() % n;
        const std::size_t length = rng() % 4 == 0 ? rng() % 2000 : 1 + rng() % 3;
        const auto c = static_cast<std::uint8_t>(rng() % 16);
        for (std::size_t i = at; i < std::min(n, at + length); ++i) to[i] = rng() % 8 ? c : static_cast<std::uint8_t>(rng() % 16);
    }
}

// Two pages that differ as a step's do: outlines of a pixel or two, rows
// and spans of many, runs that go on into the next row, the last pixel.
void differingPages(std::mt19937& rng, PagePixels& from, PagePixels& to) {
    paintSpans(rng, from, 200);
    to = from;
    const std::size_t n = to.size();
    paintSpans(rng, to, static_cast<int>(rng() % 60));
    if (rng() % 5 == 0) to[n - 1] = static_cast<std::uint8_t>(to[n - 1] ^ 15);
    if (rng() % 5 == 0) to[0] = static_cast<std::uint8_t>(to[0] ^ 9);
}

TEST(HistoryPacking, PackedRunsPutBackBothPagesAsThePlainRunsDo) {
    std::mt19937 rng(41);
    auto from = std::make_unique<PagePixels>(), to = std::make_unique<PagePixels>(), page = std::make_unique<PagePixels>(),
         plain = std::make_unique<PagePixels>();
    core::Rows all{};
    platform::addRows(all, 0, platform::pageHeight - 1);
    from->fill(0);
    for (int n = 0; n < 1000 / vt::sanitizerShare; ++n) {
        differingPages(rng, *from, *to);
        std::vector<PixelRun> runs;
        core::diffPixels(*from, *to, all, runs);
        core::Packed packed{0xee};  // packed bytes go after what is there
        core::packRuns(runs, packed);
        std::vector<PixelRun> back;
        core::unpackRuns(packed.data() + 1, packed.data() + packed.size(), back);
        ASSERT_EQ(back, runs) << "case " << n;
        for (Side side : {Side::before, Side::after}) {
            *page = side == Side::before ? *to : *from;
            *plain = *page;
            core::applyPackedRuns(*page, packed.data() + 1, packed.data() + packed.size(), side);
            core::applyRuns(*plain, runs, side);
            ASSERT_TRUE(*page == *plain) << "case " << n;
            ASSERT_TRUE(*page == (side == Side::before ? *from : *to)) << "case " << n;
        }
    }
}

TEST(HistoryPacking, RunsInAnyOrderAndOfEveryLengthAndColourReadBack) {
    const std::vector<PixelRun> runs{
        {0, 1, 0, 15},       {307199, 1, 15, 0},  {5, 307195, 7, 8},   {0, (1u << 24) - 1, 3, 12},
        {640, 640, 1, 2},    {639, 2, 0, 0},      {300000, 128, 9, 6}, {16383, 16384, 4, 5},
    };
    core::Packed packed;
    core::packRuns(runs, packed);
    std::vector<PixelRun> back;
    core::unpackRuns(packed.data(), packed.data() + packed.size(), back);
    EXPECT_EQ(back, runs);
    packed.clear();
    core::packRuns({}, packed);
    EXPECT_TRUE(packed.empty());
}

// Values of every kind of bits: whole numbers, fractions, signs, zeros,
// infinities, NaNs, denormals and all bits set.
std::uint32_t randomBits(std::mt19937& rng) {
    const float picks[] = {0.0f, -0.0f, 1.0f, 320.0f, 479.5f, -3.25f, 1e-40f, 3.4e38f, 0.1f, 16777216.0f,
                           std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    switch (rng() % 4) {
    case 0: return static_cast<std::uint32_t>(rng());
    case 1: return 0xffffffffu;
    default: return std::bit_cast<std::uint32_t>(picks[rng() % std::size(picks)]);
    }
}

TEST(HistoryPacking, PackedChangesPutBackBothLevelsAsThePlainChangesDo) {
    std::mt19937 rng(43);
    constexpr std::uint32_t words = sizeof(model::Level) / 4;
    for (int n = 0; n < 10000 / vt::sanitizerShare; ++n) {
        model::Level from{}, to{};
        auto set = [](model::Level& l, std::uint32_t word, std::uint32_t bits) {
            std::memcpy(reinterpret_cast<unsigned char*>(&l) + 4 * std::size_t{word}, &bits, 4);
        };
        for (int k = static_cast<int>(rng() % 4 == 0 ? rng() % 3000 : rng() % 12); k > 0; --k) {
            const std::uint32_t word = rng() % 8 == 0 ? (rng() % 2 ? 0 : words - 1) : rng() % words;
            const std::uint32_t bits = randomBits(rng);
            set(from, word, bits);
            set(to, word, rng() % 5 == 0 ? bits : randomBits(rng));
        }
        std::vector<ValueChange> changes, everyWord;
        core::diffLevel(from, to, changes);
        for (std::uint32_t w = 0; w < words; ++w) {
            std::uint32_t a, b;
            std::memcpy(&a, reinterpret_cast<const unsigned char*>(&from) + 4 * std::size_t{w}, 4);
            std::memcpy(&b, reinterpret_cast<const unsigned char*>(&to) + 4 * std::size_t{w}, 4);
            if (a != b) everyWord.push_back({w, a, b});
        }
        ASSERT_EQ(changes, everyWord) << "case " << n;
        core::Packed packed;
        core::packChanges(changes, packed);
        std::vector<ValueChange> back;
        core::unpackChanges(packed.data(), packed.data() + packed.size(), back);
        ASSERT_EQ(back, changes) << "case " << n;
        for (Side side : {Side::before, Side::after}) {
            model::Level level = side == Side::before ? to : from, plain = level;
            core::applyPackedChanges(level, packed.data(), packed.data() + packed.size(), side);
            core::applyChanges(plain, changes, side);
            ASSERT_TRUE(model::sameLevel(level, plain)) << "case " << n;
            ASSERT_TRUE(model::sameLevel(level, side == Side::before ? from : to)) << "case " << n;
        }
    }
    // Changes out of order, which the history never makes, read back too.
    const std::vector<ValueChange> unordered{{words - 1, 0, 0xffffffffu}, {0, 0x80000000u, 1}, {0, 2, 3}, {500, 0x43a00000u, 0}};
    core::Packed packed;
    core::packChanges(unordered, packed);
    std::vector<ValueChange> back;
    core::unpackChanges(packed.data(), packed.data() + packed.size(), back);
    EXPECT_EQ(back, unordered);
}

}  // namespace
