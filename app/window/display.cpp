#include "app/window/display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/window/frame.h"
#include "app/window/level_question.h"
#include "app/window/size_on_screen.h"
#include "app/window/title.h"
#include "platform/page.h"

namespace window {

namespace {

constexpr int preferredScale = 2;
// A key mostly changes a few text rows (status line, panel, strip) and the
// cursor's marks. Changed rows closer than this are sent as one rectangle:
// each rectangle the display server is sent costs more than the few
// unchanged rows it then carries.
constexpr int closeRows = 8;
constexpr int maxRects = fullFrameHeight / (closeRows + 1) + 1;
static_assert(frameWidth % 8 == 0);

struct Display {
    SDL_Window* window = nullptr;
    Frame next{};   // composed for the frame being presented
    Frame shown{};  // as last presented
    bool stale = true;  // the window shows nothing to build on
    int surfaceWidth = 0, surfaceHeight = 0;
    // The window's size as the display server has it, when it could be asked;
    // measured again whenever the window may have changed.
    std::optional<std::pair<int, int>> onScreen;
    bool titled = false;
    std::string title;
    // The palette as pixels of the surface's format, mapped for `format`.
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    std::array<Uint32, 16> colour{};
};

// Constant-initialised: its frames stay untouched zero pages until they are
// first drawn, rather than written over at program start.
constinit Display display;

// The frame scaled by a whole number, or shrunk by `shrink` below 1, centred.
struct Layout {
    int scale;
    double shrink;
    int left, top, width, height, frameHeight;
};

// Laid out for the part of the surface that the window really shows.
Layout layoutOf(const SDL_Surface* surface) {
    struct {
        int w, h;
    } area{surface->w, surface->h}, *s = &area;
    if (display.onScreen) {
        area.w = std::min(area.w, display.onScreen->first);
        area.h = std::min(area.h, display.onScreen->second);
    }
    const int h = frameHeight();
    double fit = std::min(static_cast<double>(s->w) / frameWidth, static_cast<double>(s->h) / h);
    int scale = std::max(1, static_cast<int>(fit));
    double shrink = fit < 1 ? fit : 1;
    int shownWidth = fit < 1 ? static_cast<int>(frameWidth * shrink) : frameWidth * scale;
    int shownHeight = fit < 1 ? static_cast<int>(h * shrink) : h * scale;
    return {scale, shrink, std::max(0, (s->w - shownWidth) / 2), std::max(0, (s->h - shownHeight) / 2), s->w, s->h, h};
}

void mapPalette(const SDL_Surface* s) {
    if (s->format->format == display.format) return;
    display.format = s->format->format;
    for (std::size_t i = 0; i < display.colour.size(); ++i) {
        std::uint32_t rgb = platform::palette[i];
        display.colour[i] = SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
}

// Frame pixels [x0, x0 + count) of a row, each Scale times, unclipped.
template <typename Pixel, int Scale>
void paintWhole(Pixel* row, const std::uint8_t* source, int x0, int count, const std::array<Pixel, 16>& colour) {
    for (int i = 0; i < count; ++i) {
        const Pixel p = colour[source[x0 + i] & 15];
        for (int k = 0; k < Scale; ++k) row[i * Scale + k] = p;
    }
}

// Paints frame rows [y0, y1) and columns [x0, x1), scaled, clipped to the
// surface: each row once, then copied to the rows its scale repeats it on.
template <typename Pixel>
void paint(SDL_Surface* s, const Layout& l, int y0, int y1, int x0, int x1) {
    mapPalette(s);
    std::array<Pixel, 16> colour;
    for (std::size_t i = 0; i < colour.size(); ++i) colour[i] = static_cast<Pixel>(display.colour[i]);
    const int destX = l.left + x0 * l.scale;
    if (destX >= l.width) return;
    const int shown = std::min((x1 - x0) * l.scale, l.width - destX);  // pixels of a row
    // The usual scales, unclipped, in loops the compiler can lay out.
    const bool whole = shown == (x1 - x0) * l.scale;
    auto* pixels = static_cast<std::uint8_t*>(s->pixels) + destX * static_cast<int>(sizeof(Pixel));
    for (int y = y0; y < y1; ++y) {
        const int destY = l.top + y * l.scale;
        if (destY >= l.height) return;
        const std::uint8_t* source = &display.next[static_cast<std::size_t>(y * frameWidth)];
        auto* row = reinterpret_cast<Pixel*>(pixels + destY * s->pitch);
        if (whole && l.scale == 2)
            paintWhole<Pixel, 2>(row, source, x0, x1 - x0, colour);
        else if (whole && l.scale == 1)
            paintWhole<Pixel, 1>(row, source, x0, x1 - x0, colour);
        else
            for (int x = x0, at = 0; at < shown; ++x)
                for (int k = 0; k < l.scale && at < shown; ++k) row[at++] = colour[source[x] & 15];
        for (int k = 1; k < l.scale && destY + k < l.height; ++k)
            std::memcpy(pixels + (destY + k) * s->pitch, row, static_cast<std::size_t>(shown) * sizeof(Pixel));
    }
}

// The frame pixels a shown pixel covers, each with the share of it that it covers.
struct Share {
    int source;
    double weight;
};

// The whole source length maps onto the whole shown length, so no edge is lost.
std::vector<std::vector<Share>> sharesOf(int shownLength, int sourceLength) {
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(shownLength));
    const double per = static_cast<double>(sourceLength) / shownLength;
    for (int d = 0; d < shownLength; ++d) {
        double from = d * per, to = std::min((d + 1) * per, static_cast<double>(sourceLength));
        for (int src = static_cast<int>(from); src < to; ++src) {
            double covered = std::min(to, src + 1.0) - std::max(from, static_cast<double>(src));
            if (covered > 0) shares[static_cast<std::size_t>(d)].push_back({src, covered / (to - from)});
        }
    }
    return shares;
}

// Shrunk smoothly, each shown pixel the average of the frame pixels it covers,
// so that text stays readable; repainted whole, as such windows are small.
void paintShrunk(SDL_Surface* s, const Layout& l) {
    int shownWidth = std::min(static_cast<int>(frameWidth * l.shrink), l.width);
    int shownHeight = std::min(static_cast<int>(l.frameHeight * l.shrink), l.height);
    auto columns = sharesOf(shownWidth, frameWidth);
    auto rows = sharesOf(shownHeight, l.frameHeight);
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < shownHeight; ++y) {
        for (int x = 0; x < shownWidth; ++x) {
            std::array<double, 3> sum{};
            for (const Share& r : rows[static_cast<std::size_t>(y)])
                for (const Share& c : columns[static_cast<std::size_t>(x)]) {
                    std::uint32_t rgb = platform::palette[display.next[static_cast<std::size_t>(r.source * frameWidth + c.source)] & 15];
                    double w = r.weight * c.weight;
                    sum[0] += w * ((rgb >> 16) & 0xFF);
                    sum[1] += w * ((rgb >> 8) & 0xFF);
                    sum[2] += w * (rgb & 0xFF);
                }
            Uint32 v = SDL_MapRGB(s->format, static_cast<Uint8>(sum[0] + 0.5), static_cast<Uint8>(sum[1] + 0.5),
                                  static_cast<Uint8>(sum[2] + 0.5));
            std::uint8_t* at = pixels + (l.top + y) * s->pitch + (l.left + x) * s->format->BytesPerPixel;
            if (s->format->BytesPerPixel == 4)
                std::memcpy(at, &v, 4);
            else {
                auto v16 = static_cast<std::uint16_t>(v);
                std::memcpy(at, &v16, 2);
            }
        }
    }
}

void paintAny(SDL_Surface* s, const Layout& l, int y0, int y1, int x0, int x1) {
    if (s->format->BytesPerPixel == 4)
        paint<std::uint32_t>(s, l, y0, y1, x0, x1);
    else
        paint<std::uint16_t>(s, l, y0, y1, x0, x1);
}

// Frame pixels [x0, x1) x [y0, y1).
struct Change {
    int x0, y0, x1, y1;
};

// The columns [first, end) where two frame rows differ, of those in
// [left, right); first == end when they do not. Compared eight pixels at a
// time: most rows that may have changed did not, and those that did, in a
// few pixels.
std::pair<int, int> differingColumns(const std::uint8_t* now, const std::uint8_t* was, int left = 0, int right = frameWidth) {
    const auto differs = [&](int w) {
        std::uint64_t a, b;
        std::memcpy(&a, now + w * 8, 8);
        std::memcpy(&b, was + w * 8, 8);
        return a != b;
    };
    const int words = (right + 7) / 8;
    int first = left / 8;
    while (first < words && !differs(first)) ++first;
    if (first >= words) return {0, 0};
    int last = words - 1;
    while (!differs(last)) --last;
    int x0 = first * 8, x1 = last * 8 + 8;
    while (now[x0] == was[x0]) ++x0;
    while (now[x1 - 1] == was[x1 - 1]) --x1;
    return {x0, x1};
}

// The rows that differ from what is shown, of the rows that may, grouped
// where they lie close together, each group one rectangle as narrow as its
// rows allow; gives how many.
int changesOf(const Layout& l, const FrameChanges& may, std::array<Change, maxRects>& changes) {
    int count = 0;
    for (int y = 0; y < l.frameHeight; ++y) {
        const auto row = static_cast<std::size_t>(y);
        if (!may.rows[row]) continue;
        const auto offset = static_cast<std::size_t>(y * frameWidth);
        const bool onPage = y < platform::pageHeight;
        const auto [first, end] = !may.narrow[row] ? differingColumns(&display.next[offset], &display.shown[offset])
                                  : onPage ? differingColumns(&display.next[offset], &display.shown[offset], may.left, may.right)
                                           : differingColumns(&display.next[offset], &display.shown[offset], may.stripLeft, may.stripRight);
        if (first == end) continue;
        Change* c = count > 0 ? &changes[static_cast<std::size_t>(count - 1)] : nullptr;
        if (c && y - c->y1 < closeRows)
            *c = {std::min(c->x0, first), c->y0, std::max(c->x1, end), y + 1};
        else
            changes[static_cast<std::size_t>(count++)] = {first, y, end, y + 1};
    }
    return count;
}

// Black around the part the frame covers, which is painted whole after.
void fillAround(SDL_Surface* s, const Layout& l) {
    const int w = l.shrink < 1 ? std::min(static_cast<int>(frameWidth * l.shrink), l.width) : frameWidth * l.scale;
    const int h = l.shrink < 1 ? std::min(static_cast<int>(l.frameHeight * l.shrink), l.height) : l.frameHeight * l.scale;
    const Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
    const SDL_Rect around[] = {{0, 0, s->w, l.top},
                               {0, l.top + h, s->w, s->h - l.top - h},
                               {0, l.top, l.left, h},
                               {l.left + w, l.top, s->w - l.left - w, h}};
    for (const SDL_Rect& r : around)
        if (r.w > 0 && r.h > 0) SDL_FillRect(s, &r, black);
}

// What is shown is what was composed, in the rectangles where they differed:
// outside them they were the same.
void keepShown(const std::array<Change, maxRects>& changes, int n) {
    for (int i = 0; i < n; ++i) {
        const Change& c = changes[static_cast<std::size_t>(i)];
        for (int y = c.y0; y < c.y1; ++y) {
            const auto at = static_cast<std::size_t>(y * frameWidth + c.x0);
            std::memcpy(&display.shown[at], &display.next[at], static_cast<std::size_t>(c.x1 - c.x0));
        }
    }
}

void presentChanges(SDL_Surface* s, const Layout& l, const FrameChanges& may) {
    std::array<Change, maxRects> changes;
    std::array<SDL_Rect, maxRects> rects;
    int count = 0;
    const SDL_Rect whole{0, 0, l.width, l.height};
    const int n = changesOf(l, may, changes);
    for (int i = 0; i < n; ++i) {
        const Change& c = changes[static_cast<std::size_t>(i)];
        paintAny(s, l, c.y0, c.y1, c.x0, c.x1);
        SDL_Rect r{l.left + c.x0 * l.scale, l.top + c.y0 * l.scale, (c.x1 - c.x0) * l.scale, (c.y1 - c.y0) * l.scale};
        if (SDL_IntersectRect(&r, &whole, &rects[static_cast<std::size_t>(count)])) ++count;
    }
    if (count > 0) SDL_UpdateWindowSurfaceRects(display.window, rects.data(), count);
    keepShown(changes, n);
}

bool frameChanged(const Layout& l, const FrameRows& rows) {
    for (int y = 0; y < l.frameHeight; ++y) {
        const auto at = static_cast<std::size_t>(y * frameWidth);
        if (rows[static_cast<std::size_t>(y)] && std::memcmp(&display.next[at], &display.shown[at], frameWidth) != 0) return true;
    }
    return false;
}

// The same, in the rows that may have changed.
void keepShown(const FrameRows& rows) {
    for (int y = 0; y < fullFrameHeight; ++y) {
        const auto at = static_cast<std::size_t>(y * frameWidth);
        if (rows[static_cast<std::size_t>(y)]) std::memcpy(&display.shown[at], &display.next[at], frameWidth);
    }
}

// The video drivers that can show a window. SDL falls back to drivers that
// show nothing at all, which would leave the editor running unseen; and the
// Wayland library, asked without a compositor, prints a complaint of its own.
std::string visibleDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string_view name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

void closeDisplay() {
    if (display.window) SDL_DestroyWindow(display.window);
    display.window = nullptr;
    SDL_Quit();
}

int scaleThatFits() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return preferredScale;
    return std::clamp(std::min(usable.w / frameWidth, usable.h / frameHeight()), 1, preferredScale);
}

}  // namespace

std::string openDisplay() {
    // An editor waiting for keys should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A driver the user names (SDL_VIDEODRIVER) is taken as it is.
    bool named = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (!named) {
        std::string drivers = visibleDrivers();
        if (drivers.empty()) return "no display found";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return named ? SDL_GetError() : "no display found";
    // The page goes into the window surface, which on X11 is shared memory
    // sent straight to the server, and only the bands that changed are sent.
    // By default SDL backs that surface with a texture of its default
    // renderer, without a GPU software OpenGL; a streaming texture with the
    // "software" renderer scales and sends the whole page every time.
    // Measured under Xvfb at 1280 x 960, per key's frame and peak memory:
    // this 0.04 ms and 16 MB, the OpenGL-backed surface 2.4 ms and 110 MB,
    // the software renderer 2.3 ms and 16 MB.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int scale = scaleThatFits();
    display.window = SDL_CreateWindow("vexoedit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frameWidth * scale,
                                      frameHeight() * scale, SDL_WINDOW_RESIZABLE);
    if (!display.window) {
        std::string why = SDL_GetError();
        SDL_Quit();
        return why;
    }
    // Smaller windows show the frame shrunk; below half size it would not be
    // read. Set before anything is shown: under X11 it also puts the window
    // back to the size it was made with, which would undo a resize by the
    // user or the window manager that came after the first frame.
    SDL_SetWindowMinimumSize(display.window, frameWidth / 2, frameHeight() / 2);
    // The pointer's motion is used only with the strip (what is under it,
    // a box being dragged); without it, it would wake the editor for nothing.
    if (view.plain) SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_Surface* s = SDL_GetWindowSurface(display.window);
    if (!s || (s->format->BytesPerPixel != 4 && s->format->BytesPerPixel != 2)) {
        std::string why = s ? "the display's pixel format is not supported" : SDL_GetError();
        closeDisplay();
        return why;
    }
    return "";
}


void presentPage() {
    SDL_Surface* s = SDL_GetWindowSurface(display.window);
    if (!s) return;
    if (s->w != display.surfaceWidth || s->h != display.surfaceHeight) {
        display.stale = true;
        display.onScreen = sizeOnScreen(display.window);
    }
    lookAtLevelQuestion();
    const FrameChanges may = composeFrame(display.next);
    const FrameRows& rows = may.rows;
    Layout l = layoutOf(s);
    // Shrunk frames are repainted whole, so only when something changed.
    if (!display.stale && l.shrink < 1 && !frameChanged(l, rows)) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        display.stale = true;  // shown no longer follows what is composed
        return;
    }
    if (display.stale || l.shrink < 1) {
        if (display.stale) fillAround(s, l);
        if (l.shrink < 1)
            paintShrunk(s, l);
        else
            paintAny(s, l, 0, l.frameHeight, 0, frameWidth);
        SDL_UpdateWindowSurface(display.window);
    } else {
        presentChanges(s, l, may);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (display.stale)
        display.shown = display.next;
    else if (l.shrink < 1)
        keepShown(rows);
    display.stale = false;
    display.surfaceWidth = s->w;
    display.surfaceHeight = s->h;
}

std::pair<int, int> framePointOf(int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(display.window);
    if (!s) return {-1, -1};
    Layout l = layoutOf(s);
    double per = l.shrink < 1 ? l.shrink : l.scale;
    return {static_cast<int>(std::floor((x - l.left) / per)), static_cast<int>(std::floor((y - l.top) / per))};
}

std::optional<std::pair<int, int>> framePointAt(int x, int y) {
    auto [fx, fy] = framePointOf(x, y);
    if (fx < 0 || fx >= frameWidth || fy < 0 || fy >= frameHeight()) return std::nullopt;
    return std::pair{fx, fy};
}

void presentAll() {
    display.onScreen = sizeOnScreen(display.window);
    display.stale = true;
    presentPage();
}

void toggleFullScreen() {
    bool full = (SDL_GetWindowFlags(display.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(display.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    presentAll();
}

void showLevelInTitle() {
    const std::string title = windowTitle();
    if (title.empty()) return;
    if (display.titled && display.title == title) return;
    display.titled = true;
    display.title = title;
    SDL_SetWindowTitle(display.window, title.c_str());
}

}  // namespace window
