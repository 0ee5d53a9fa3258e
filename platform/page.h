#pragma once
// The one graphics page: 640 x 480 colour indices 0-15 in memory. It is the
// single truth of what is shown; front ends only present it.
#include <array>
#include <cstdint>
#include <optional>

namespace platform {

constexpr int pageWidth = 640;
constexpr int pageHeight = 480;
constexpr int cellSize = 8;  // of the text grid's cells
constexpr int cellColumns = pageWidth / cellSize;
constexpr int cellRows = pageHeight / cellSize;

// A text cell as drawn: its code and colour (code only for a blank), or
// unknownCell when that is not known.
using CellText = std::uint16_t;
constexpr CellText unknownCell = 0xFFFF;
constexpr CellText blankCell = ' ';

struct Page {
    std::array<std::uint8_t, pageWidth * pageHeight> pixels;  // row-major, colour indices
    int textRow, textCol;  // 1-based; textRow may stand at 61 until the next write scrolls
    int textColor;
    // What every cell shows, so that text written again unchanged draws
    // nothing; it travels with the pixels. Graphics only mark the text rows
    // they draw into: the cells of a marked row are not known.
    std::array<CellText, cellColumns * cellRows> cells;
    std::array<bool, cellRows> drawnOver;
};

extern Page page;

// The 16 standard colours as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> palette;

// Coordinates are rounded to the nearest pixel, halves to even; what falls off
// the page is clipped; a colour above 15 draws as 15.
void setPixel(float x, float y, float c);
int getPixel(float x, float y);  // 0-15, or -1 off the page
// Where the pixel at (x, y) is in page.pixels, rounded as getPixel does; -1 off the page.
int pixelIndex(float x, float y);
void drawLine(float x1, float y1, float x2, float y2, float c);
void drawBox(float x1, float y1, float x2, float y2, float c);
void fillBox(float x1, float y1, float x2, float y2, float c);
// False for a radius that is negative or rounds to 32768 or more.
bool radiusDrawable(float r);
// Without aspect a round circle. A radius that is not drawable draws nothing.
void drawCircle(float x, float y, float r, float c, std::optional<float> aspect = std::nullopt);
// After page.pixels were written other than by these operations: what the
// text cells show is no longer known.
void forgetTextCells();
// Whole page to colour 0, text position to row 1, column 1.
void clearScreen();
// The page as a fresh program has it: black, text at 1/1 in colour 15.
void resetPage();

}  // namespace platform
