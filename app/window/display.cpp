#include "app/window/display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modified.h"
#include "core/recovery.h"
#include "core/startup.h"
#include "model/model.h"
#include "platform/cp437.h"
#include "platform/page.h"

namespace window {

namespace {

using platform::pageHeight;
using platform::pageWidth;

constexpr int preferredScale = 2;
// A key mostly changes a few text rows (status line, panel) and the cursor
// pixel, so changes are found and sent in bands of one text row.
constexpr int bandHeight = 8;
constexpr int bandCount = pageHeight / bandHeight;

struct Display {
    SDL_Window* window = nullptr;
    std::array<std::uint8_t, pageWidth * pageHeight> shown{};  // the page as last presented
    bool stale = true;                                          // the window shows nothing to build on
    int surfaceWidth = 0, surfaceHeight = 0;
    bool titled = false;
    std::string title;
};

Display display;

struct Layout {
    int scale, left, top, width, height;
};

Layout layoutOf(const SDL_Surface* s) {
    int scale = std::max(1, std::min(s->w / pageWidth, s->h / pageHeight));
    return {scale, std::max(0, (s->w - pageWidth * scale) / 2), std::max(0, (s->h - pageHeight * scale) / 2), s->w, s->h};
}

// Paints page rows [y0, y1) and columns [x0, x1), scaled, clipped to the surface.
template <typename Pixel>
void paint(SDL_Surface* s, const Layout& l, int y0, int y1, int x0, int x1) {
    std::array<Pixel, 16> colour;
    for (std::size_t i = 0; i < colour.size(); ++i) {
        std::uint32_t rgb = platform::palette[i];
        colour[i] = static_cast<Pixel>(SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    int destX = l.left + x0 * l.scale;
    if (destX >= l.width) return;
    int runLength = (x1 - x0) * l.scale;
    auto copied = static_cast<std::size_t>(std::min(runLength, l.width - destX)) * sizeof(Pixel);
    std::vector<Pixel> line(static_cast<std::size_t>(runLength));
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* source = &platform::page.pixels[static_cast<std::size_t>(y * pageWidth)];
        for (int x = x0; x < x1; ++x)
            std::fill_n(line.begin() + (x - x0) * l.scale, l.scale, colour[source[x] & 15]);
        for (int k = 0; k < l.scale; ++k) {
            int destY = l.top + y * l.scale + k;
            if (destY >= l.height) return;
            std::memcpy(pixels + destY * s->pitch + destX * static_cast<int>(sizeof(Pixel)), line.data(), copied);
        }
    }
}

void paintAny(SDL_Surface* s, const Layout& l, int y0, int y1, int x0, int x1) {
    if (s->format->BytesPerPixel == 4)
        paint<std::uint32_t>(s, l, y0, y1, x0, x1);
    else
        paint<std::uint16_t>(s, l, y0, y1, x0, x1);
}

// The columns [x0, x1) of a band where the page differs from what is shown; x0 == x1 when none.
std::pair<int, int> changedColumns(int band) {
    int x0 = pageWidth, x1 = 0;
    for (int y = band * bandHeight; y < (band + 1) * bandHeight; ++y) {
        auto offset = static_cast<std::size_t>(y * pageWidth);
        const std::uint8_t* now = &platform::page.pixels[offset];
        const std::uint8_t* was = &display.shown[offset];
        if (std::memcmp(now, was, pageWidth) == 0) continue;
        int first = 0, last = pageWidth - 1;
        while (now[first] == was[first]) ++first;
        while (now[last] == was[last]) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
    }
    return {std::min(x0, x1), x1};
}

void presentChanges(SDL_Surface* s, const Layout& l) {
    std::array<SDL_Rect, bandCount> rects;
    int count = 0;
    const SDL_Rect whole{0, 0, l.width, l.height};
    for (int band = 0; band < bandCount; ++band) {
        auto [x0, x1] = changedColumns(band);
        if (x0 == x1) continue;
        paintAny(s, l, band * bandHeight, (band + 1) * bandHeight, x0, x1);
        SDL_Rect r{l.left + x0 * l.scale, l.top + band * bandHeight * l.scale, (x1 - x0) * l.scale, bandHeight * l.scale};
        if (SDL_IntersectRect(&r, &whole, &rects[static_cast<std::size_t>(count)])) ++count;
    }
    if (count > 0) SDL_UpdateWindowSurfaceRects(display.window, rects.data(), count);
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

int scaleThatFits() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return preferredScale;
    return std::clamp(std::min(usable.w / pageWidth, usable.h / pageHeight), 1, preferredScale);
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
    display.window = SDL_CreateWindow("vexoedit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pageWidth * scale,
                                      pageHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!display.window) {
        std::string why = SDL_GetError();
        SDL_Quit();
        return why;
    }
    SDL_SetWindowMinimumSize(display.window, pageWidth, pageHeight);
    SDL_Surface* s = SDL_GetWindowSurface(display.window);
    if (!s || (s->format->BytesPerPixel != 4 && s->format->BytesPerPixel != 2)) {
        std::string why = s ? "the display's pixel format is not supported" : SDL_GetError();
        closeDisplay();
        return why;
    }
    return "";
}

void closeDisplay() {
    if (display.window) SDL_DestroyWindow(display.window);
    display.window = nullptr;
    SDL_Quit();
}

void presentPage() {
    SDL_Surface* s = SDL_GetWindowSurface(display.window);
    if (!s) return;
    if (s->w != display.surfaceWidth || s->h != display.surfaceHeight) display.stale = true;
    Layout l = layoutOf(s);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    if (display.stale) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        paintAny(s, l, 0, pageHeight, 0, pageWidth);
        SDL_UpdateWindowSurface(display.window);
    } else {
        presentChanges(s, l);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    display.shown = platform::page.pixels;
    display.stale = false;
    display.surfaceWidth = s->w;
    display.surfaceHeight = s->h;
}

void presentAll() {
    display.stale = true;
    presentPage();
}

void toggleFullScreen() {
    bool full = (SDL_GetWindowFlags(display.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(display.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    presentAll();
}

void showLevelInTitle() {
    // An empty level number names the file level.dat.
    std::string title = model::levelNum.empty() ? "vexoedit - level.dat"
                                               : "vexoedit - level " + platform::cp437ToUtf8(model::levelNum);
    if (core::levelModified()) title += " *";
    if (auto t = core::leftUnsavedWorkFrom()) title += " - unsaved work from " + core::clockTime(*t) + ": vexoedit --recover";
    if (display.titled && display.title == title) return;
    display.titled = true;
    display.title = title;
    SDL_SetWindowTitle(display.window, title.c_str());
}

}  // namespace window
