#include "platform/text_grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/number_text.h"
#include "platform/font.h"
#include "platform/page.h"

namespace platform {

namespace {

void newLine() {
    page.textCol = 1;
    ++page.textRow;
}

constexpr std::size_t cellCount = cellColumns * cellRows;

// Every glyph row as its eight pixels, 0xFF where the glyph is drawn: a row
// of a cell is then one masked store.
constexpr std::array<std::uint64_t, 256> rowMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (std::size_t bits = 0; bits < masks.size(); ++bits)
        for (int x = 0; x < cellSize; ++x)
            if (bits & (0x80u >> x)) {
                const int byte = std::endian::native == std::endian::little ? x : cellSize - 1 - x;
                masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
            }
    return masks;
}();

// Cells of a row that graphics drew into are no longer known.
void knowRow(std::size_t row) {
    if (!page.drawnOver[row]) return;
    std::fill_n(&page.cells[row * cellColumns], cellColumns, unknownCell);
    page.drawnOver[row] = false;
}

// Every glyph as its rows' masks.
const GlyphRows& glyphMasks() {
    static const GlyphRows masks = [] {
        GlyphRows m;
        for (std::size_t code = 0; code < m.size(); ++code)
            for (std::size_t y = 0; y < cellSize; ++y) m[code][y] = rowMasks[font()[code][y]];
        return m;
    }();
    return masks;
}

#if defined(__SSE2__)
// The bits of a row set's word that starts at column `first` for the columns [from, to).
std::uint64_t columnsOfWord(std::size_t first, std::size_t from, std::size_t to) {
    std::uint64_t m = ~std::uint64_t{0};
    if (from > first) m &= from - first >= 64 ? 0 : ~std::uint64_t{0} << (from - first);
    if (to < first + 64) m &= to <= first ? 0 : ~std::uint64_t{0} >> (first + 64 - to);
    return m;
}
#endif

// The cells where `texts` holds a text that `shown` does not show. Where
// `forget` is given, the row was drawn over: first its cells that `texts`
// leaves unwritten or that `forget` holds are made unknown in `shown`, as a
// whole write of `texts` would leave them.
RowCells cellsChanging(const CellText* texts, CellText* shown, const RowCells* forget, std::size_t from, std::size_t to) {
#if defined(__SSE2__)
    static_assert(cellColumns % 8 == 0 && std::tuple_size_v<RowCells> == 2);
    // The set's words stay in registers: stored and then loaded whole, they
    // would wait for the stores.
    std::uint64_t low = 0, high = 0;
    const __m128i unknown = _mm_set1_epi16(static_cast<short>(unknownCell));
    const __m128i lanes = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
    for (std::size_t c = from / 8 * 8; c < to; c += 8) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texts + c));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + c));
        const __m128i unwritten = _mm_cmpeq_epi16(t, unknown);
        if (forget) {
            const auto eight = static_cast<short>(((*forget)[c / 64] >> (c % 64)) & 0xFF);
            const __m128i drawn = _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(eight), lanes), lanes);
            s = _mm_or_si128(s, _mm_or_si128(unwritten, drawn));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(shown + c), s);
        }
        const __m128i stays = _mm_or_si128(_mm_cmpeq_epi16(t, s), unwritten);
        const auto bits = static_cast<std::uint64_t>(~_mm_movemask_epi8(_mm_packs_epi16(stays, stays)) & 0xFF);
        if (c < 64) {
            low |= bits << c;
        } else {
            high |= bits << (c - 64);
        }
    }
    return {low & columnsOfWord(0, from, to), high & columnsOfWord(64, from, to)};
#else
    RowCells m{};
    for (std::size_t c = from; c < to; ++c) {
        const bool unwritten = texts[c] == unknownCell;
        if (forget && (unwritten || ((*forget)[c / 64] >> (c % 64) & 1))) shown[c] = unknownCell;
        m[c / 64] |= static_cast<std::uint64_t>(!unwritten && texts[c] != shown[c]) << (c % 64);
    }
    return m;
#endif
}

// Text held back while a TextHold lives: the last text of every cell written since,
// unknownCell where none was, and of each row the columns written.
struct HeldText {
    bool holding = false;
    std::array<CellText, cellCount> last;
    std::array<std::size_t, cellRows> from, to;  // none while from > to
};
HeldText held = [] {
    HeldText h;
    h.last.fill(unknownCell);
    h.from.fill(cellColumns);
    h.to.fill(0);
    return h;
}();

void paintHeld() {
    for (std::size_t row = 0; row < cellRows; ++row) {
        if (held.from[row] > held.to[row]) continue;
        knowRow(row);
        CellText* last = &held.last[row * cellColumns];
        const std::size_t from = held.from[row], to = held.to[row] + 1;
        const RowCells changed = cellsChanging(last, &page.cells[row * cellColumns], nullptr, from, to);
        if (changed[0] | changed[1]) paintCells(row, last, changed, glyphMasks());
        std::fill(last + from, last + to, unknownCell);
        held.from[row] = cellColumns;
        held.to[row] = 0;
    }
}

// Writing below the last row moves the whole page up one text row.
void scrollIfBelow() {
    if (page.textRow <= textRows) return;
    paintHeld();
    scrollTextRowUp();
    page.textRow = textRows;
}

// Text into the cells from (row, col) on, all within that row.
void writeCells(int row, int col, std::string_view t) {
    const auto r = static_cast<std::size_t>(row - 1), c = static_cast<std::size_t>(col - 1);
    const std::size_t first = r * cellColumns + c;
    const int colour = page.textColor;
    auto textOf = [colour](char code) { return cellOf(code, colour); };
    if (!held.holding) {
        knowRow(r);
        // The cells that do not show their text yet, painted at once.
        const CellText* shown = &page.cells[r * cellColumns];
        std::array<CellText, cellColumns> texts;
        RowCells changed{};
        for (std::size_t i = c; i < c + t.size(); ++i) {
            texts[i] = textOf(t[i - c]);
            if (texts[i] != shown[i]) changed[i / 64] |= std::uint64_t{1} << (i % 64);
        }
        if (changed[0] | changed[1]) paintCells(r, texts.data(), changed, glyphMasks());
        return;
    }
    for (std::size_t i = 0; i < t.size(); ++i) held.last[first + i] = textOf(t[i]);
    held.from[r] = std::min(held.from[r], c);
    held.to[r] = std::max(held.to[r], c + t.size() - 1);
}

void writeRun(std::string_view t) {
    if (t.empty()) return;
    if (page.textCol != 1 && static_cast<int>(t.size()) > textColumns - page.textCol + 1) newLine();
    while (!t.empty()) {
        if (page.textCol > textColumns) newLine();
        scrollIfBelow();
        const std::size_t n = std::min(t.size(), static_cast<std::size_t>(textColumns - page.textCol + 1));
        writeCells(page.textRow, page.textCol, t.substr(0, n));
        page.textCol += static_cast<int>(n);
        t.remove_prefix(n);
    }
}

}  // namespace

void showCells(int row, const std::array<CellText, textColumns>& texts, const std::bitset<textColumns>& drawnInto,
               std::size_t from, std::size_t to) {
    const auto r = static_cast<std::size_t>(row - 1);
    CellText* shown = &page.cells[r * cellColumns];
    // Most cells stand as they are: the ones that change are found all at
    // once, and each run of them painted at once.
    RowCells forget{};
    const bool drawnOver = page.drawnOver[r];
    if (drawnOver) {
        static_assert(forget.size() == 2);
        forget[0] = (drawnInto & std::bitset<textColumns>(~std::uint64_t{0})).to_ullong();
        forget[1] = (drawnInto >> 64).to_ullong();
        page.drawnOver[r] = false;
        from = 0;
        to = cellColumns;
    }
    if (from >= to) return;
    const RowCells changed = cellsChanging(texts.data(), shown, drawnOver ? &forget : nullptr, from, to);
    if (changed[0] | changed[1]) paintCells(r, texts.data(), changed, glyphMasks());
}

TextHold::TextHold() { held.holding = true; }

TextHold::~TextHold() {
    paintHeld();
    held.holding = false;
}

void locate(int row, int col) {
    page.textRow = row;
    page.textCol = col;
}

void setTextColor(float c) {
    // A whole colour, as nearly every caller gives, needs no rounding.
    if (c >= 0 && c <= 15 && static_cast<float>(static_cast<int>(c)) == c) {
        page.textColor = static_cast<int>(c);
        return;
    }
    double r = std::nearbyint(static_cast<double>(c));
    page.textColor = r > 15 ? 15 : r < 0 ? 0 : static_cast<int>(r);
}

void printText(std::string_view t, bool endLine) {
    writeRun(t);
    if (endLine) newLine();
}

void printNumber(float v, bool endLine) {
    PrintBuffer buf;
    printText(printFormIn(buf, v), endLine);
}

void printSpaces(int n) {
    static const std::string blanks(textColumns, ' ');
    // Longer runs wrap as one text of that length would.
    if (n > textColumns) {
        writeRun(std::string(static_cast<std::size_t>(n), ' '));
        return;
    }
    writeRun(std::string_view(blanks).substr(0, static_cast<std::size_t>(std::max(n, 0))));
}

}  // namespace platform
