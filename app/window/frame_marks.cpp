/*
 * Draws text cells and single marks into a frame; markIn also records where it drew, so that
 * composeFrame can put the page back there.
 */
#include "app/window/frame_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"
#include "platform/page.h"

namespace window {

std::uint8_t contrastTo(std::uint8_t colour) {
    std::uint32_t rgb = platform::palette[colour & 15];
    // The weights add up to 1000, hence the scaled threshold: pure green gives 149685, above
    // 128000, so black.
    int luma = 299 * static_cast<int>((rgb >> 16) & 0xFF) + 587 * static_cast<int>((rgb >> 8) & 0xFF) +
               114 * static_cast<int>(rgb & 0xFF);
    return luma > 128 * 1000 ? 0 : 15;
}

int pixelOf(float v) {
    // The negated test also catches NaN, which gives 1000000.
    if (!(std::fabs(v) < 1e6f)) return v < 0 ? -1000000 : 1000000;
    return static_cast<int>(std::nearbyint(v));
}

// Neither clips nor records in markedRows: the whole cell must lie inside the frame.
void drawTextCell(Frame& f, int x0, int y0, unsigned char code, std::uint8_t ink, std::uint8_t background) {
    const platform::Glyph& g = platform::font()[code];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            f[static_cast<std::size_t>((y0 + y) * frameWidth + x0 + x)] = (g[static_cast<std::size_t>(y)] & (0x80 >> x)) ? ink : background;
}

platform::RowSet markedRows;
Columns markedColumns;

void markIn(Frame& f, int x, int y, std::uint8_t c) {
    if (x < 0 || x >= platform::pageWidth || y < 0 || y >= platform::pageHeight) return;
    f[static_cast<std::size_t>(y * platform::pageWidth + x)] = c;
    platform::addRows(markedRows, y, y);
    // A first mark at x = 10 turns the empty 640, 0 into 10, 11.
    markedColumns = {std::min(markedColumns.left, x), std::max(markedColumns.right, x + 1)};
}

}  // namespace window
