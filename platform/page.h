#pragma once
// The one graphics page: 640 x 480 colour indices 0-15 in memory. It is the
// single truth of what is shown; front ends only present it.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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
// A character in a colour as a cell's text: a blank looks the same in every colour.
constexpr CellText cellOf(char code, int colour) {
    const auto c = static_cast<CellText>(static_cast<unsigned char>(code));
    return code == ' ' ? c : static_cast<CellText>(c | colour << 8);
}

// A set of the page's pixel rows: row y is bit y % 64 of word y / 64, so
// that a set is looked through a word at a time.
using RowSet = std::array<std::uint64_t, (pageHeight + 63) / 64>;

// Adds rows y0 to y1 of the page.
inline void addRows(RowSet& s, int y0, int y1) {
    if (y0 / 64 == y1 / 64) {  // most runs of rows lie in one word
        s[static_cast<std::size_t>(y0 / 64)] |= (~std::uint64_t{0} >> (63 - (y1 - y0))) << (y0 % 64);
        return;
    }
    for (int w = y0 / 64; w <= y1 / 64; ++w) {
        const int from = std::max(y0 - w * 64, 0), to = std::min(y1 - w * 64, 63);
        s[static_cast<std::size_t>(w)] |= (~std::uint64_t{0} >> (63 - (to - from))) << from;
    }
}

// Whether row y is in s.
inline bool hasRow(const RowSet& s, int y) { return (s[static_cast<std::size_t>(y / 64)] >> (y % 64)) & 1; }

// Adds the rows of `more`.
inline void addRows(RowSet& s, const RowSet& more) {
    for (std::size_t w = 0; w < s.size(); ++w) s[w] |= more[w];
}

// Calls f(first, end) for each run of rows next to each other in s.
template <class F>
void forEachRowRun(const RowSet& s, F f) {
    // The first row from `from` on that is (or is not) in s.
    auto next = [&s](int from, bool in) {
        for (int w = from / 64; w < static_cast<int>(s.size()); ++w) {
            std::uint64_t bits = in ? s[static_cast<std::size_t>(w)] : ~s[static_cast<std::size_t>(w)];
            if (w == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
            if (bits) return std::min(w * 64 + std::countr_zero(bits), pageHeight);
        }
        return pageHeight;
    };
    for (int first = next(0, true); first < pageHeight;) {
        const int end = next(first, false);
        f(first, end);
        first = next(end, true);
    }
}

struct Page {
    std::array<std::uint8_t, pageWidth * pageHeight> pixels;  // row-major, colour indices
    int textRow, textCol;  // 1-based; textRow may stand at 61 until the next write scrolls
    int textColor;
    // What every cell shows, so that text written again unchanged draws
    // nothing; it travels with the pixels. Graphics only mark the text rows
    // they draw into: the cells of a marked row are not known.
    std::array<CellText, cellColumns * cellRows> cells;
    std::array<bool, cellRows> drawnOver;
    // The pixel rows written since whoever watches the page for changes last
    // emptied the set; every operation here adds what it writes. A row not in
    // it holds what it held then. Only the operations below write pixels.
    RowSet rowsWritten;
    // The same for the front end that presents the page, which empties it
    // when it takes the page; kept apart from rowsWritten, whose watcher
    // looks at other times and may hide from it what it wrote itself.
    RowSet rowsUnshown;
};

extern Page page;

// Rows y0 to y1 (or `rows`) of the page were written: both marks take them,
// so that neither watcher misses a write.
inline void markWritten(int y0, int y1) {
    addRows(page.rowsWritten, y0, y1);
    addRows(page.rowsUnshown, y0, y1);
}
inline void markWritten(const RowSet& rows) {
    addRows(page.rowsWritten, rows);
    addRows(page.rowsUnshown, rows);
}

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
// How drawCircle squashes a circle by an aspect: `share` 256ths of the
// radius, the aspect (up to 1) or its inverse (above 1) rounded to whole
// 256ths, halves to even, is the vertical radius, or with `across` the
// horizontal one. No aspect is a round circle: 256 256ths of the vertical.
struct Squash {
    double share;
    bool across;
};
Squash squashBy(std::optional<float> aspect);
// The radii drawCircle draws with, across (a) and down (b).
inline void squashedRadii(double radius, Squash s, double& a, double& b) {
    a = s.across ? radius * s.share / 256 : radius;
    b = s.across ? radius : radius * s.share / 256;
}
// False for a radius that is negative or rounds to 32768 or more.
bool radiusDrawable(float r);
// Without aspect a round circle. A radius that is not drawable, or that an
// aspect stretches to 32768 or more, draws nothing.
void drawCircle(float x, float y, float r, float c, std::optional<float> aspect = std::nullopt);
// The pixels drawCircle draws of an ellipse with radii a and b, as
// distances in the page's pixels from its centre (none twice), and how far
// they reach across (ra) and down (rb).
void ellipsePixels(double a, double b, int& ra, int& rb, std::vector<int>& pageOffsets);
// A set of the cells of a text row: column c + 1 is bit c % 64 of word c / 64.
using RowCells = std::array<std::uint64_t, (cellColumns + 63) / 64>;
// Each cell of text row `row` (from 0) in `cells` shows texts[c] for its
// column c + 1, drawn in its colour (a text's high byte) on colour 0 with
// the rows of glyphs[code]: eight pixels each, 0xFF where the glyph is drawn
// (the left pixel in the lowest byte on a little-endian machine, as memcpy
// lays them).
using GlyphRows = std::array<std::array<std::uint64_t, cellSize>, 256>;
void paintCells(std::size_t row, const CellText* texts, const RowCells& cells, const GlyphRows& glyphs);
// The whole page one text row up, a blank row at the bottom.
void scrollTextRowUp();
// Rows of `pixels` onto the page; their text cells are no longer known.
void copyRowsToPage(const std::array<std::uint8_t, pageWidth * pageHeight>& pixels, const RowSet& rows);
// The page back as it was saved, marking every row that this changes.
void restorePage(const Page& saved);
// The same for a page that can differ from saved only in the pixel rows
// `rows` (and in its cells and text position): of saved's pixels only those
// rows are looked at.
void restorePageRows(const Page& saved, const RowSet& rows);
// Draws with `draw` on the page cleared as resetPage clears it, and moves
// the drawing, its text and its marks into out; the page is then again as it
// was, marks and all: nothing of it counts as written. Only out is a copy.
void drawAside(Page& out, const std::function<void()>& draw);
// Draws with `draw` on the page cleared the same way and hands the drawing to
// `look`; the page is then again as it was, marks and all. Meanwhile its
// pixels are kept as runs (platform/page_runs.h), far smaller than a copy
// for what a level draws, so that no page's worth of fresh memory is taken.
void lookAside(const std::function<void()>& draw, const std::function<void(const Page&)>& look);
// Whole page to colour 0, text position to row 1, column 1.
void clearScreen();
// The page as a fresh program has it: black, text at 1/1 in colour 15.
void resetPage();

}  // namespace platform
