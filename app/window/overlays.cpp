#include "app/window/overlays.h"

#include <algorithm>

#include "app/window/frame_marks.h"
#include "app/window/mouse_keys.h"
#include "app/window/placement_guides.h"
#include "model/model.h"
#include "platform/page.h"

namespace window {

namespace {

using platform::pageHeight;
using platform::pageWidth;

struct Step {
    int dx, dy;
};

int sign(int v) { return (v > 0) - (v < 0); }

// Decided per pixel by what the page has there, so a mark shows over anything.
void mark(Frame& f, int x, int y) {
    if (x < 0 || x >= pageWidth || y < 0 || y >= pageHeight) return;
    markIn(f, x, y, contrastTo(platform::page.pixels[static_cast<std::size_t>(y * pageWidth + x)]));
}

// Pixels from..to steps away from (x, y) along d.
void ray(Frame& f, int x, int y, Step d, int from, int to) {
    for (int k = from; k <= to; ++k) mark(f, x + k * d.dx, y + k * d.dy);
}

// The centre stays free, so the page's own cursor pixel shows through.
void crosshair(Frame& f, int x, int y) {
    for (Step d : {Step{1, 0}, Step{-1, 0}, Step{0, 1}, Step{0, -1}}) ray(f, x, y, d, 3, 8);
}

void corner(Frame& f, int x, int y) {
    for (Step d : {Step{1, 1}, Step{-1, 1}, Step{1, -1}, Step{-1, -1}}) ray(f, x, y, d, 2, 5);
}

// Tip at the edge point nearest the cursor, pointing out towards it.
void edgeArrow(Frame& f, int x, int y) {
    int tipX = std::clamp(x, 0, pageWidth - 1), tipY = std::clamp(y, 0, pageHeight - 1);
    Step out{sign(x - tipX), sign(y - tipY)};
    Step back{-out.dx, -out.dy};
    ray(f, tipX, tipY, back, 0, 14);
    // The head: the backward direction turned 45 degrees either way.
    ray(f, tipX, tipY, {sign(back.dx - back.dy), sign(back.dx + back.dy)}, 1, 5);
    ray(f, tipX, tipY, {sign(back.dx + back.dy), sign(back.dy - back.dx)}, 1, 5);
}

}  // namespace

void drawOverlays(Frame& f) {
    using namespace model;
    int x = pixelOf(editor.cursorX), y = pixelOf(editor.cursorY);
    // A box being dragged stretches to where the pointer would put its corner.
    const auto dragged = dragCorner();
    drawRubberBand(f, dragged ? pixelOf(dragged->first) : x, dragged ? pixelOf(dragged->second) : y);
    drawPendingExtraLine(f, x, y);
    const int box = slotOf(level.boxCount);
    if ((editor.clickPhase == 1 || editor.clickPhase == 2) && box >= 1) {
        corner(f, pixelOf(get(level.boxes.x1, box)), pixelOf(get(level.boxes.y1, box)));
        if (editor.clickPhase == 2) corner(f, pixelOf(get(level.boxes.x2, box)), pixelOf(get(level.boxes.y2, box)));
    }
    if (x >= 0 && x < pageWidth && y >= 0 && y < pageHeight)
        crosshair(f, x, y);
    else
        edgeArrow(f, x, y);
}

}  // namespace window
