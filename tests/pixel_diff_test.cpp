// The undo history's look at the page: the runs diffPixels finds in the rows
// asked about are those of a look at every pixel, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "core/state_diff.h"
#include "tests/test_support.h"

namespace {

using core::PagePixels;
using core::PixelRun;
using platform::pageHeight;
using platform::pageWidth;

// The longest runs of pixels that change from one colour to the same other
// one, in each run of rows next to each other.
std::vector<PixelRun> everyPixel(const PagePixels& from, const PagePixels& to, const core::Rows& rows) {
    std::vector<PixelRun> runs;
    bool open = false;  // the pixel before is the last run's
    for (int y = 0; y < pageHeight; ++y) {
        if (!platform::hasRow(rows, y)) {
            open = false;
            continue;
        }
        for (std::size_t i = static_cast<std::size_t>(y * pageWidth); i < static_cast<std::size_t>((y + 1) * pageWidth); ++i) {
            if (from[i] == to[i]) {
                open = false;
            } else if (open && runs.back().before == from[i] && runs.back().after == to[i]) {
                runs.back().length = runs.back().length + 1;
            } else {
                runs.push_back({static_cast<std::uint32_t>(i), 1, from[i], to[i]});
                open = true;
            }
        }
    }
    return runs;
}

// Rows at random, alone and in runs, now and then the first, the last or all.
core::Rows someRows(std::mt19937& rng) {
    core::Rows rows{};
    switch (rng() % 8) {
    case 0: platform::addRows(rows, 0, pageHeight - 1); return rows;
    case 1: platform::addRows(rows, pageHeight - 1, pageHeight - 1); break;
    case 2: platform::addRows(rows, 0, 0); break;
    default: break;
    }
    for (int k = static_cast<int>(rng() % 6); k > 0; --k) {
        const int y = static_cast<int>(rng() % pageHeight);
        platform::addRows(rows, y, std::min(pageHeight - 1, y + static_cast<int>(rng() % 4 == 0 ? rng() % 70 : rng() % 3)));
    }
    return rows;
}

// Changes in the rows asked about: single pixels and spans of every length,
// of one colour, of two in turn (runs of one pixel each) or of a few, placed
// anywhere and at the edges of 16- and 64-pixel blocks and of rows.
void changeRows(std::mt19937& rng, PagePixels& to, const core::Rows& rows) {
    std::vector<int> asked;
    for (int y = 0; y < pageHeight; ++y)
        if (platform::hasRow(rows, y)) asked.push_back(y);
    if (asked.empty()) return;
    for (int k = static_cast<int>(rng() % 12); k > 0; --k) {
        const int y = asked[rng() % asked.size()];
        std::size_t at = static_cast<std::size_t>(y * pageWidth);
        switch (rng() % 4) {
        case 0: at += rng() % pageWidth; break;
        case 1: at += (rng() % (pageWidth / 16)) * 16 + (rng() % 3 == 0 ? 15 : 0); break;
        case 2: at += rng() % 2 ? pageWidth - 1 - rng() % 3 : rng() % 3; break;
        default: at += (rng() % (pageWidth / 64)) * 64 + 63; break;
        }
        const std::size_t length = rng() % 3 == 0 ? 1 : rng() % 4 == 0 ? rng() % 1500 : 1 + rng() % 40;
        const auto c = static_cast<std::uint8_t>(rng() % 16), d = static_cast<std::uint8_t>(rng() % 16);
        const unsigned pattern = rng() % 3;
        for (std::size_t i = at; i < at + length && i < to.size(); ++i) {
            if (!platform::hasRow(rows, static_cast<int>(i / pageWidth))) break;
            to[i] = pattern == 0 ? c : pattern == 1 ? ((i - at) % 2 ? d : c) : static_cast<std::uint8_t>(rng() % 16);
        }
    }
}

TEST(PixelDiff, RunsAreThoseOfALookAtEveryPixel) {
    std::mt19937 rng(29);
    auto from = std::make_unique<PagePixels>(), to = std::make_unique<PagePixels>();
    // A page of outlines and filled spans, as the editor draws.
    from->fill(0);
    for (int k = 0; k < 3000; ++k) {
        const std::size_t at = rng() % from->size(), length = rng() % 5 == 0 ? rng() % 300 : 1;
        const auto c = static_cast<std::uint8_t>(rng() % 16);
        for (std::size_t i = at; i < std::min(from->size(), at + length); ++i) (*from)[i] = c;
    }
    *to = *from;
    for (int n = 0; n < 10000 / vt::sanitizerShare; ++n) {
        const core::Rows rows = someRows(rng);
        changeRows(rng, *to, rows);
        std::vector<PixelRun> runs{{7, 7, 7, 7}};  // runs are appended to what is there
        core::diffPixels(*from, *to, rows, runs);
        std::vector<PixelRun> expected = everyPixel(*from, *to, rows);
        expected.insert(expected.begin(), PixelRun{7, 7, 7, 7});
        ASSERT_EQ(runs.size(), expected.size()) << "case " << n;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const PixelRun& r = runs[k];
            const PixelRun& e = expected[k];
            ASSERT_TRUE(r.start == e.start && r.length == e.length && r.before == e.before && r.after == e.after)
                << "case " << n << ", run " << k << ": " << r.start << "+" << r.length << " against " << e.start << "+" << e.length;
        }
        // Now and then the changes stay, so that rows differ in many places.
        if (rng() % 4)
            platform::forEachRowRun(rows, [&](int first, int end) {
                std::copy(from->begin() + first * pageWidth, from->begin() + end * pageWidth, to->begin() + first * pageWidth);
            });
    }
}

}  // namespace
