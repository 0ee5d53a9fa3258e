#include "core/state_diff.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core {

namespace {

// Bit k set where byte k of a differs from byte k of b, for 64 bytes.
std::uint64_t differing64(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
    std::uint64_t equal = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * k));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * k));
        equal |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)))) << (16 * k);
    }
    return ~equal;
#else
    std::uint64_t bits = 0;
    for (int k = 0; k < 64; ++k) bits |= static_cast<std::uint64_t>(a[k] != b[k]) << k;
    return bits;
#endif
}

// How many of the n pixels from a on hold `before` in from and `after` in to.
std::size_t runLength(const std::uint8_t* from, const std::uint8_t* to, std::size_t n, std::uint8_t before, std::uint8_t after) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Long runs are rows of a fill or of a page cleared: 16 pixels a turn.
    const __m128i b = _mm_set1_epi8(static_cast<char>(before)), a = _mm_set1_epi8(static_cast<char>(after));
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, b), _mm_cmpeq_epi8(y, a))));
        if (same != 0xFFFF) return i + static_cast<std::size_t>(std::countr_one(same));
    }
#endif
    while (i < n && from[i] == before && to[i] == after) ++i;
    return i;
}

// The runs among the pixels from begin to n.
void diffRange(const PagePixels& from, const PagePixels& to, std::size_t begin, std::size_t n, std::vector<PixelRun>& runs) {
    constexpr std::size_t block = 64, row = platform::pageWidth;
    const std::uint8_t* a = from.data();
    const std::uint8_t* b = to.data();
    std::size_t i = begin;
    while (i < n) {
        // Most of the page is the same from key to key, also where it was
        // drawn over: skip it a row or a block at a time.
        if (i % row == 0 && i + row <= n && std::memcmp(a + i, b + i, row) == 0) {
            i += row;
            continue;
        }
        if (i + block > n) {
            if (a[i] == b[i]) {
                ++i;
                continue;
            }
        } else {
            // Up to the next block's start, so that rows begin on a block's start again.
            const std::size_t ahead = block - i % block;
            std::uint64_t bits = differing64(a + i, b + i);
            if (ahead < block) bits &= (std::uint64_t{1} << ahead) - 1;
            if (bits == 0) {
                i += ahead;
                continue;
            }
            i += static_cast<std::size_t>(std::countr_zero(bits));
        }
        const std::uint8_t before = a[i], after = b[i];
        const std::size_t start = i;
        i += 1 + runLength(a + i + 1, b + i + 1, n - i - 1, before, after);
        runs.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i - start), before, after});
    }
}

}  // namespace

void diffRows(const PagePixels& from, const PagePixels& to, int first, int end, std::vector<PixelRun>& runs) {
    diffRange(from, to, static_cast<std::size_t>(first * platform::pageWidth), static_cast<std::size_t>(end * platform::pageWidth), runs);
}

void diffPixels(const PagePixels& from, const PagePixels& to, const Rows& rows, std::vector<PixelRun>& runs) {
    // Rows next to each other as one range, so that a run that goes on into
    // the next row stays one run.
    platform::forEachRowRun(rows, [&](int first, int end) { diffRows(from, to, first, end, runs); });
}

namespace {

void applyRun(std::uint8_t* page, const PixelRun& r, Side side) {
    const std::uint8_t c = static_cast<std::uint8_t>(side == Side::before ? r.before : r.after);
    // Most runs are a pixel or two of an outline: no call for those.
    if (r.length <= 2) {
        page[r.start] = c;
        page[r.start + r.length - 1] = c;
    } else {
        std::memset(page + r.start, c, r.length);
    }
}

}  // namespace

void applyRuns(PagePixels& pixels, const std::vector<PixelRun>& runs, Side side) {
    for (const PixelRun& r : runs) applyRun(pixels.data(), r, side);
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
    // A key changes a few values: the rest is passed 16 words at a time.
    constexpr std::size_t block = 16, n = wordsOf<Table>();
    const auto* a = reinterpret_cast<const std::uint8_t*>(&from);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&to);
    std::size_t first = 0;
    for (; first + block <= n; first += block) {
        for (std::uint64_t bits = differing64(a + 4 * first, b + 4 * first); bits != 0;) {
            const std::size_t k = static_cast<std::size_t>(std::countr_zero(bits)) / 4;
            bits &= ~(std::uint64_t{15} << (4 * k));
            changes.push_back({static_cast<std::uint32_t>(first + k), wordAt(from, first + k), wordAt(to, first + k)});
        }
    }
    for (std::size_t i = first; i < n; ++i) {
        const std::uint32_t before = wordAt(from, i), after = wordAt(to, i);
        if (before != after) changes.push_back({static_cast<std::uint32_t>(i), before, after});
    }
}

template <class Table>
void applyWord(Table& table, const ValueChange& c, Side side) {
    const std::uint32_t w = side == Side::before ? c.before : c.after;
    std::memcpy(reinterpret_cast<unsigned char*>(&table) + 4 * std::size_t{c.word}, &w, 4);
}

}  // namespace

void diffLevel(const model::Level& from, const model::Level& to, std::vector<ValueChange>& changes) {
    diffWords(from, to, changes);
}
void applyChanges(model::Level& level, const std::vector<ValueChange>& changes, Side side) {
    for (const ValueChange& c : changes) applyWord(level, c, side);
}

namespace {

// Seven bits a byte, the lowest first.
void putVarint(Packed& out, std::uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t getVarint(const std::uint8_t*& at) {
    std::uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = *at++;
        v |= static_cast<std::uint32_t>(b & 0x7f) << shift;
        if (b < 0x80) return v;
    }
}

// Steps go forward as a rule, but any difference fits.
std::uint32_t zigzag(std::int64_t d) { return static_cast<std::uint32_t>(d < 0 ? -2 * d - 1 : 2 * d); }
std::int64_t unzigzag(std::uint32_t z) { return (z & 1) ? -static_cast<std::int64_t>(z / 2) - 1 : static_cast<std::int64_t>(z / 2); }

// A run as the gap from where the one before ended, its length, and both colours in one byte.
template <class F>
void forEachPacked(const std::uint8_t* at, const std::uint8_t* end, F f) {
    std::int64_t last = 0;
    while (at < end) {
        const std::int64_t start = last + unzigzag(getVarint(at));
        const std::uint32_t length = getVarint(at);
        const std::uint8_t colours = *at++;
        f(PixelRun{static_cast<std::uint32_t>(start), length, static_cast<std::uint32_t>(colours & 15u),
                   static_cast<std::uint32_t>(colours >> 4)});
        last = start + length;
    }
}

// A float's bits from the top byte down, without the zero bytes at the
// bottom: whole numbers and halves take one or two.
int bytesNeeded(std::uint32_t w) { return w == 0 ? 0 : 4 - std::countr_zero(w) / 8; }

void putTop(Packed& out, std::uint32_t w, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(w >> (24 - 8 * i)));
}

std::uint32_t getTop(const std::uint8_t*& at, int n) {
    std::uint32_t w = 0;
    for (int i = 0; i < n; ++i) w |= static_cast<std::uint32_t>(*at++) << (24 - 8 * i);
    return w;
}

// A change as the gap from the word before, one byte with both lengths, then both values.
template <class F>
void forEachPackedChange(const std::uint8_t* at, const std::uint8_t* end, F f) {
    std::int64_t last = -1;
    while (at < end) {
        const std::int64_t word = last + 1 + unzigzag(getVarint(at));
        const std::uint8_t lengths = *at++;
        const std::uint32_t before = getTop(at, lengths & 7), after = getTop(at, lengths >> 3);
        f(ValueChange{static_cast<std::uint32_t>(word), before, after});
        last = word;
    }
}

}  // namespace

void packRuns(const std::vector<PixelRun>& runs, Packed& out) {
    std::int64_t last = 0;
    for (const PixelRun& r : runs) {
        putVarint(out, zigzag(static_cast<std::int64_t>(r.start) - last));
        putVarint(out, r.length);
        out.push_back(static_cast<std::uint8_t>(r.before | r.after << 4));
        last = static_cast<std::int64_t>(r.start) + r.length;
    }
}

void unpackRuns(const std::uint8_t* begin, const std::uint8_t* end, std::vector<PixelRun>& runs) {
    forEachPacked(begin, end, [&](const PixelRun& r) { runs.push_back(r); });
}

void applyPackedRuns(PagePixels& pixels, const std::uint8_t* begin, const std::uint8_t* end, Side side) {
    forEachPacked(begin, end, [&](const PixelRun& r) { applyRun(pixels.data(), r, side); });
}

void packChanges(const std::vector<ValueChange>& changes, Packed& out) {
    std::int64_t last = -1;
    for (const ValueChange& c : changes) {
        putVarint(out, zigzag(static_cast<std::int64_t>(c.word) - last - 1));
        const int before = bytesNeeded(c.before), after = bytesNeeded(c.after);
        out.push_back(static_cast<std::uint8_t>(before | after << 3));
        putTop(out, c.before, before);
        putTop(out, c.after, after);
        last = c.word;
    }
}

void unpackChanges(const std::uint8_t* begin, const std::uint8_t* end, std::vector<ValueChange>& changes) {
    forEachPackedChange(begin, end, [&](const ValueChange& c) { changes.push_back(c); });
}

void applyPackedChanges(model::Level& level, const std::uint8_t* begin, const std::uint8_t* end, Side side) {
    forEachPackedChange(begin, end, [&](const ValueChange& c) { applyWord(level, c, side); });
}

}  // namespace core
