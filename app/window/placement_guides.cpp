#include "app/window/placement_guides.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/window/frame_marks.h"
#include "core/activity.h"
#include "core/box_tools.h"
#include "model/model.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace window {

namespace {

using namespace model;

struct Point {
    int x, y;
};

struct Rect {
    int x0, y0, x1, y1;  // x0 <= x1, y0 <= y1
};

Rect rectOf(int box) {
    const int ax = pixelOf(get(level.boxes.x1, box)), ay = pixelOf(get(level.boxes.y1, box));
    const int bx = pixelOf(get(level.boxes.x2, box)), by = pixelOf(get(level.boxes.y2, box));
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// A colour over the page that shows even where the page has that colour.
std::uint8_t inkOver(int x, int y, std::uint8_t colour) {
    if (x < 0 || x >= platform::pageWidth || y < 0 || y >= platform::pageHeight) return colour;
    const std::uint8_t under = platform::page.pixels[static_cast<std::size_t>(y * platform::pageWidth + x)];
    return under == colour ? contrastTo(under) : colour;
}

// Two pixels on, two off, from a to b; the page's cursor pixel is left to show.
void dottedLine(Frame& f, Point a, Point b, std::uint8_t colour) {
    const int cursorX = pixelOf(editor.cursorX), cursorY = pixelOf(editor.cursorY);
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // Lines are cut to a length far beyond the page, so a huge coordinate costs nothing.
    int err = dx + dy;
    for (int k = 0; k < 4000; ++k) {
        if (k % 4 < 2 && !(a.x == cursorX && a.y == cursorY)) markIn(f, a.x, a.y, inkOver(a.x, a.y, colour));
        if (a.x == b.x && a.y == b.y) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, a.x += sx;
        if (e2 <= dx) err += dx, a.y += sy;
    }
}

// The point of a box's outline nearest to p.
Point nearestOnOutline(const Rect& r, Point p) {
    Point q{std::clamp(p.x, r.x0, r.x1), std::clamp(p.y, r.y0, r.y1)};
    if (q.x != p.x || q.y != p.y) return q;  // outside: the clamped point lies on the outline
    const int left = p.x - r.x0, right = r.x1 - p.x, top = p.y - r.y0, bottom = r.y1 - p.y;
    const int nearest = std::min({left, right, top, bottom});
    if (nearest == left) return {r.x0, p.y};
    if (nearest == right) return {r.x1, p.y};
    if (nearest == top) return {p.x, r.y0};
    return {p.x, r.y1};
}

bool farOff(int v) { return std::abs(v) > 100000; }

void lineFromBox(Frame& f, int box, Point to, std::uint8_t colour) {
    const Rect r = rectOf(box);
    if (farOff(r.x0) || farOff(r.x1) || farOff(r.y0) || farOff(r.y1) || farOff(to.x) || farOff(to.y)) return;
    dottedLine(f, nearestOnOutline(r, to), to, colour);
}

std::uint8_t kindColour(float kind) {
    const auto look = render::lookOf(model::Table::boxes, kind);
    return static_cast<std::uint8_t>(std::clamp(look ? static_cast<int>(look->colour) : 15, 0, 15));
}

bool hasExtraPoint(float kind) { return kind == 3 || kind == 5; }

void outline(Frame& f, Rect r, std::uint8_t colour) {
    const int cursorX = pixelOf(editor.cursorX), cursorY = pixelOf(editor.cursorY);
    auto put = [&](int x, int y) {
        if (!(x == cursorX && y == cursorY)) markIn(f, x, y, colour);
    };
    // Only what lies on the page is walked.
    const int fromX = std::max(r.x0, 0), toX = std::min(r.x1, platform::pageWidth - 1);
    const int fromY = std::max(r.y0, 0), toY = std::min(r.y1, platform::pageHeight - 1);
    for (int x = fromX; x <= toX; ++x) put(x, r.y0), put(x, r.y1);
    for (int y = fromY; y <= toY; ++y) put(r.x0, y), put(r.x1, y);
}

}  // namespace

void drawRubberBand(Frame& f, int x, int y) {
    const int box = slotOf(level.boxCount);
    if (editor.clickPhase != 1 || box < 1) return;
    const int ax = pixelOf(get(level.boxes.x1, box)), ay = pixelOf(get(level.boxes.y1, box));
    const std::optional<float> colour = core::boxToolColour(editor.boxStartedWith);
    const int c = std::clamp(static_cast<int>(colour.value_or(editor.drawColor)), 0, 15);
    outline(f, {std::min(ax, x), std::min(ay, y), std::max(ax, x), std::max(ay, y)}, static_cast<std::uint8_t>(c));
}

void drawPendingExtraLine(Frame& f, int x, int y) {
    const int box = slotOf(level.boxCount);
    if (editor.clickPhase != 2 || box < 1) return;
    lineFromBox(f, box, {x, y}, kindColour(get(level.boxes.kind, box)));
}

void drawExtraPointLines(Frame& f) {
    // A box being placed has no extra point yet, whatever its slot held before.
    const int last = slotOf(level.boxCount) - (editor.clickPhase != 0 ? 1 : 0);
    for (int box = 1; box <= std::min(last, maxBoxes); ++box) {
        const float kind = get(level.boxes.kind, box);
        if (!hasExtraPoint(kind)) continue;
        lineFromBox(f, box, {pixelOf(get(level.boxes.auxX, box)), pixelOf(get(level.boxes.auxY, box))}, kindColour(kind));
    }
}

}  // namespace window
