#include "core/state_diff.h"

#include <cstring>
#include <type_traits>

namespace core {

namespace {

// The runs among the pixels from begin to n.
void diffRange(const PagePixels& from, const PagePixels& to, std::size_t begin, std::size_t n, std::vector<PixelRun>& runs) {
    constexpr std::size_t word = 8, block = 64, row = platform::pageWidth;
    for (std::size_t i = begin; i < n;) {
        // Most of the page is the same from key to key, also where it was
        // drawn over: skip it a row, a block or a word at a time.
        if (i % word == 0 && i + word <= n) {
            if (i % row == 0 && i + row <= n && std::memcmp(&from[i], &to[i], row) == 0) {
                i += row;
                continue;
            }
            if (i % block == 0 && i + block <= n && std::memcmp(&from[i], &to[i], block) == 0) {
                i += block;
                continue;
            }
            if (std::memcmp(&from[i], &to[i], word) == 0) {
                i += word;
                continue;
            }
        }
        if (from[i] == to[i]) {
            ++i;
            continue;
        }
        const std::uint8_t before = from[i], after = to[i];
        const std::size_t start = i;
        while (++i < n && from[i] == before && to[i] == after) {
        }
        runs.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i - start), before, after});
    }
}

}  // namespace

void diffPixels(const PagePixels& from, const PagePixels& to, const Rows& rows, std::vector<PixelRun>& runs) {
    // Rows next to each other as one range, so that a run that goes on into
    // the next row stays one run.
    platform::forEachRowRun(rows, [&](int first, int end) {
        diffRange(from, to, static_cast<std::size_t>(first * platform::pageWidth), static_cast<std::size_t>(end * platform::pageWidth), runs);
    });
}

void applyRuns(PagePixels& pixels, const std::vector<PixelRun>& runs, Side side) {
    std::uint8_t* const page = pixels.data();
    for (const PixelRun& r : runs) {
        const std::uint8_t c = static_cast<std::uint8_t>(side == Side::before ? r.before : r.after);
        // Most runs are a pixel or two of an outline: no call for those.
        if (r.length <= 2) {
            page[r.start] = c;
            page[r.start + r.length - 1] = c;
        } else {
            std::memset(page + r.start, c, r.length);
        }
    }
}

namespace {

template <class Table>
constexpr std::size_t wordsOf() {
    static_assert(std::is_trivially_copyable_v<Table> && sizeof(Table) % 4 == 0);
    return sizeof(Table) / 4;
}

template <class Table>
std::uint32_t wordAt(const Table& t, std::size_t i) {
    std::uint32_t w;
    std::memcpy(&w, reinterpret_cast<const unsigned char*>(&t) + 4 * i, 4);
    return w;
}

template <class Table>
void diffWords(const Table& from, const Table& to, std::vector<ValueChange>& changes) {
    if (std::memcmp(&from, &to, sizeof(Table)) == 0) return;
    for (std::size_t i = 0; i < wordsOf<Table>(); ++i) {
        std::uint32_t before = wordAt(from, i), after = wordAt(to, i);
        if (before != after) changes.push_back({static_cast<std::uint32_t>(i), before, after});
    }
}

template <class Table>
void applyWords(Table& table, const std::vector<ValueChange>& changes, Side side) {
    for (const ValueChange& c : changes) {
        const std::uint32_t w = side == Side::before ? c.before : c.after;
        std::memcpy(reinterpret_cast<unsigned char*>(&table) + 4 * std::size_t{c.word}, &w, 4);
    }
}

}  // namespace

void diffLevel(const model::Level& from, const model::Level& to, std::vector<ValueChange>& changes) {
    diffWords(from, to, changes);
}
void applyChanges(model::Level& level, const std::vector<ValueChange>& changes, Side side) {
    applyWords(level, changes, side);
}

}  // namespace core
