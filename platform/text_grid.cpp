#include "platform/text_grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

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

// Puts text into cell `index` of a known row, unless it shows that already.
void showCell(std::size_t index, CellText text) {
    if (page.cells[index] == text) return;
    const std::array<std::uint64_t, cellSize>& glyph = glyphMasks()[text & 0xFF];
    const std::uint64_t colour = 0x0101010101010101u * (text >> 8);
    std::array<std::uint64_t, cellSize> rows;
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = glyph[y] & colour;
    paintCell(index, text, rows);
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
        for (std::size_t index = row * cellColumns + held.from[row]; index <= row * cellColumns + held.to[row]; ++index) {
            const CellText text = held.last[index];
            if (text == unknownCell) continue;
            held.last[index] = unknownCell;
            showCell(index, text);
        }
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
    const auto colour = static_cast<CellText>(page.textColor << 8);
    // A blank looks the same in every colour.
    auto textOf = [colour](char code) {
        const auto c = static_cast<CellText>(static_cast<unsigned char>(code));
        return static_cast<CellText>(c | (code == ' ' ? 0 : colour));
    };
    if (!held.holding) {
        knowRow(r);
        for (std::size_t i = 0; i < t.size(); ++i) showCell(first + i, textOf(t[i]));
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

void showCells(int row, const std::array<CellText, textColumns>& texts, const std::bitset<textColumns>& drawnInto) {
    const auto r = static_cast<std::size_t>(row - 1);
    CellText* shown = &page.cells[r * cellColumns];
    if (page.drawnOver[r]) {
        // What a whole write leaves: the cells it writes are known, the others not.
        for (std::size_t c = 0; c < cellColumns; ++c)
            shown[c] = texts[c] == unknownCell || drawnInto[c] ? unknownCell : shown[c];
        page.drawnOver[r] = false;
    }
    // Most cells stand as they are: four at a time past those, and each run
    // of cells that change painted at once.
    static_assert(cellColumns % 4 == 0);
    const GlyphRows& glyphs = glyphMasks();
    auto changes = [&](std::size_t c) { return texts[c] != unknownCell && texts[c] != shown[c]; };
    for (std::size_t c = 0; c < cellColumns;) {
        if (c % 4 == 0) {
            std::uint64_t want, have;
            std::memcpy(&want, &texts[c], sizeof want);
            std::memcpy(&have, shown + c, sizeof have);
            if (want == have) {
                c += 4;
                continue;
            }
        }
        if (!changes(c)) {
            ++c;
            continue;
        }
        std::size_t end = c + 1;
        while (end < cellColumns && changes(end)) ++end;
        paintCells(r * cellColumns + c, &texts[c], end - c, glyphs);
        c = end;
    }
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
