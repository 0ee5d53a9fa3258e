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
#include "platform/keyboard.h"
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

// Puts text into cell `index`, unless it shows that already.
void paintCell(std::size_t index, CellText text) {
    const std::size_t row = index / cellColumns, col = index % cellColumns;
    if (page.drawnOver[row]) {
        std::fill_n(&page.cells[row * cellColumns], cellColumns, unknownCell);
        page.drawnOver[row] = false;
    }
    CellText& shown = page.cells[index];
    if (shown == text) return;
    shown = text;
    const Glyph& glyph = font()[text & 0xFF];
    const std::uint64_t colour = 0x0101010101010101u * (text >> 8);
    auto* line = &page.pixels[(row * cellSize * pageWidth) + col * cellSize];
    for (int y = 0; y < cellSize; ++y, line += pageWidth) {
        const std::uint64_t pixels = rowMasks[glyph[static_cast<std::size_t>(y)]] & colour;
        std::memcpy(line, &pixels, sizeof pixels);
    }
}

// Text held back by holdText: the last text of every cell written since,
// unknownCell where none was, and the cells in the order first written.
struct HeldText {
    bool holding = false;
    std::array<CellText, cellCount> last;
    std::array<std::uint16_t, cellCount> written;
    std::size_t count = 0;
};
HeldText held = [] {
    HeldText h;
    h.last.fill(unknownCell);
    return h;
}();

void paintHeld() {
    for (std::size_t i = 0; i < held.count; ++i) {
        const std::size_t index = held.written[i];
        paintCell(index, held.last[index]);
        held.last[index] = unknownCell;
    }
    held.count = 0;
}

// Writing below the last row moves the whole page up one text row.
void scrollIfBelow() {
    if (page.textRow <= textRows) return;
    paintHeld();
    std::copy(page.pixels.begin() + cellSize * pageWidth, page.pixels.end(), page.pixels.begin());
    std::fill(page.pixels.end() - cellSize * pageWidth, page.pixels.end(), std::uint8_t{0});
    std::copy(page.cells.begin() + cellColumns, page.cells.end(), page.cells.begin());
    std::fill(page.cells.end() - cellColumns, page.cells.end(), blankCell);
    std::copy(page.drawnOver.begin() + 1, page.drawnOver.end(), page.drawnOver.begin());
    page.drawnOver.back() = false;
    page.textRow = textRows;
}

void drawCell(int row, int col, unsigned char code) {
    const auto index = static_cast<std::size_t>((row - 1) * cellColumns + col - 1);
    // A blank looks the same in every colour.
    const CellText text = code == ' ' ? blankCell : static_cast<CellText>(code | page.textColor << 8);
    if (!held.holding) {
        paintCell(index, text);
        return;
    }
    if (held.last[index] == unknownCell) held.written[held.count++] = static_cast<std::uint16_t>(index);
    held.last[index] = text;
}

void writeRun(std::string_view t) {
    if (t.empty()) return;
    if (page.textCol != 1 && static_cast<int>(t.size()) > textColumns - page.textCol + 1) newLine();
    for (char c : t) {
        if (page.textCol > textColumns) newLine();
        scrollIfBelow();
        drawCell(page.textRow, page.textCol, static_cast<unsigned char>(c));
        ++page.textCol;
    }
}

// Moves back over the last echoed character and blanks it.
void eraseBack() {
    if (page.textCol > 1) {
        --page.textCol;
    } else if (page.textRow > 1) {
        --page.textRow;
        page.textCol = textColumns;
    } else {
        return;
    }
    drawCell(std::min(page.textRow, textRows), page.textCol, ' ');
}

std::string trimBlanks(const std::string& s) {
    auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The answer of a typed line, or none when it must be typed again.
std::optional<std::string> answerOf(const std::string& line) {
    std::string t = trimBlanks(line);
    if (!t.empty() && t.front() == '"') {
        auto close = t.find('"', 1);
        if (close == std::string::npos) return t.substr(1);
        if (!trimBlanks(t.substr(close + 1)).empty()) return std::nullopt;
        return t.substr(1, close - 1);
    }
    if (t.find(',') != std::string::npos) return std::nullopt;
    return t;
}

}  // namespace

void holdText() { held.holding = true; }

void releaseText() {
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

void printText(const std::string& t, bool endLine) {
    writeRun(t);
    if (endLine) newLine();
}

void printNumber(float v, bool endLine) { printText(platform::printForm(v), endLine); }

void printSpaces(int n) {
    static const std::string blanks(textColumns, ' ');
    // Longer runs wrap as one text of that length would.
    if (n > textColumns) {
        writeRun(std::string(static_cast<std::size_t>(n), ' '));
        return;
    }
    writeRun(std::string_view(blanks).substr(0, static_cast<std::size_t>(std::max(n, 0))));
}

std::string inputText(const std::string& prompt) {
    for (;;) {
        printText(prompt + "? ", false);
        std::string line;
        for (;;) {
            std::string k = readKey();
            if (k == key::enter) break;
            if (k == key::backspace) {
                if (!line.empty()) {
                    line.pop_back();
                    eraseBack();
                }
            } else if (k.size() == 1 && static_cast<unsigned char>(k[0]) >= 32 && k[0] != 127) {
                line += k;
                writeRun(k);
            }
        }
        newLine();
        if (auto answer = answerOf(line)) return *answer;
        printText("Korrigieren Sie die Eingabe", true);
    }
}

}  // namespace platform
