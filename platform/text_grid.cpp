#include "platform/text_grid.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/number_text.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/page.h"

namespace platform {

namespace {

constexpr int cell = 8;

void newLine() {
    page.textCol = 1;
    ++page.textRow;
}

// Writing below the last row moves the whole page up one text row.
void scrollIfBelow() {
    if (page.textRow <= textRows) return;
    std::copy(page.pixels.begin() + cell * pageWidth, page.pixels.end(), page.pixels.begin());
    std::fill(page.pixels.end() - cell * pageWidth, page.pixels.end(), std::uint8_t{0});
    page.textRow = textRows;
}

void drawCell(int row, int col, unsigned char code) {
    const Glyph& glyph = font()[code];
    for (int y = 0; y < cell; ++y) {
        auto* line = &page.pixels[static_cast<std::size_t>(((row - 1) * cell + y) * pageWidth + (col - 1) * cell)];
        for (int x = 0; x < cell; ++x)
            line[x] = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) ? static_cast<std::uint8_t>(page.textColor) : 0;
    }
}

void writeRun(const std::string& t) {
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

void printSpaces(int n) { writeRun(std::string(static_cast<std::size_t>(std::max(n, 0)), ' ')); }

std::optional<std::string> inputText(const std::string& prompt) {
    for (;;) {
        printText(prompt + "? ", false);
        std::string line;
        for (;;) {
            std::string k = readKey();
            if (k == key::enter) break;
            if (k == key::escape) return std::nullopt;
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
