#pragma once
// Pixels the window draws over the page part of a frame.
#include <cstdint>

#include "app/window/frame.h"
#include "platform/page.h"

namespace window {

// Black over light colours, white over dark ones.
std::uint8_t contrastTo(std::uint8_t colour);

// A page coordinate as the page rounds it, kept far off the page when huge.
int pixelOf(float v);

// One character of the font with its top left at (x0, y0) of the frame.
void drawTextCell(Frame& f, int x0, int y0, unsigned char code, std::uint8_t ink, std::uint8_t background);

// Sets pixel (x, y) of the page part to c; nothing off the page. Its row
// joins markedRows.
void markIn(Frame& f, int x, int y, std::uint8_t c);

// The page rows markIn drew into since whoever composes last emptied it,
// and the columns [left, right) it drew into (left == right for none).
extern platform::RowSet markedRows;
struct Columns {
    int left = platform::pageWidth, right = 0;
};
extern Columns markedColumns;

}  // namespace window
