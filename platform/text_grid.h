#pragma once
// The 80 x 60 grid of 8 x 8 text cells over the page.
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "platform/page.h"

namespace platform {

constexpr int textColumns = cellColumns;
constexpr int textRows = cellRows;

// Text written while a TextHold lives reaches the page when it ends, however
// that is, each cell with the last text written into it: the page ends up
// as without the hold, but a cell written over and back is not drawn at all.
// Nothing but text may draw while it lives.
struct TextHold {
    TextHold();
    ~TextHold();
    TextHold(const TextHold&) = delete;
    TextHold& operator=(const TextHold&) = delete;
};

// Writes texts[c] into column c + 1 of text row `row` wherever it is not
// unknownCell, and leaves the row as printText writing them there would;
// not while a TextHold lives. Graphics drew into the row, since its cells
// were last known, only within `drawnInto` (bit c: column c + 1): the
// others still show what they did. Unless graphics drew into the row,
// `texts` differs from what it showed only from column from + 1 to column
// `to`.
void showCells(int row, const std::array<CellText, textColumns>& texts, const std::bitset<textColumns>& drawnInto,
               std::size_t from = 0, std::size_t to = textColumns);

void locate(int row, int col);
void setTextColor(float c);
// Texts are bytes of code page 437. A write longer than the rest of its row
// starts at column 1 of the next row unless it starts there already.
void printText(std::string_view t, bool endLine);
void printNumber(float v, bool endLine);  // the print form
void printSpaces(int n);

}  // namespace platform
