// The floor of the editor's window: a bare SDL2 program that presents the
// pictures of a frame file (bench/window/frame_file.h) the way the editor
// does, through the window surface without SDL's renderer behind it. It
// shows the first picture and, at every key, the next one (after the last,
// the first), converting and sending only the rectangles where the two
// differ, found once at start.
//
//   bare_surface FRAME_FILE
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame_file.h"

namespace {

FrameFile file;
Uint32 mapped[16];

struct Change {
    int x0, y0, x1, y1;  // frame pixels [x0, x1) x [y0, y1)
};

// Rows that differ, grouped where they lie close together, each group as
// one rectangle as narrow as its rows allow.
std::vector<Change> changesBetween(const std::uint8_t* a, const std::uint8_t* b) {
    constexpr int closeRows = 8;
    std::vector<Change> changes;
    for (int y = 0; y < file.height; ++y) {
        const std::uint8_t *p = a + y * file.width, *q = b + y * file.width;
        if (std::memcmp(p, q, static_cast<std::size_t>(file.width)) == 0) continue;
        int first = 0, last = file.width - 1;
        while (p[first] == q[first]) ++first;
        while (p[last] == q[last]) --last;
        if (!changes.empty() && y - changes.back().y1 < closeRows) {
            Change& c = changes.back();
            c = {std::min(c.x0, first), c.y0, std::max(c.x1, last + 1), y + 1};
        } else {
            changes.push_back({first, y, last + 1, y + 1});
        }
    }
    return changes;
}

void paint(SDL_Surface* s, const std::uint8_t* frame, const Change& c) {
    const int k = file.scale;
    for (int y = c.y0; y < c.y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + y * k * s->pitch);
        for (int x = c.x0; x < c.x1; ++x) std::fill_n(row + x * k, k, mapped[frame[y * file.width + x]]);
        for (int i = 1; i < k; ++i)
            std::memcpy(reinterpret_cast<std::uint8_t*>(row) + i * s->pitch + c.x0 * k * 4, row + c.x0 * k,
                        static_cast<std::size_t>(c.x1 - c.x0) * k * 4);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !readFrameFile(argv[1], file)) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          file.width * file.scale, file.height * file.scale, SDL_WINDOW_RESIZABLE);
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s || s->format->BytesPerPixel != 4) return 1;
    for (int i = 0; i < 16; ++i)
        mapped[i] = SDL_MapRGB(s->format, file.colour[i] >> 16 & 0xFF, file.colour[i] >> 8 & 0xFF, file.colour[i] & 0xFF);
    const Change whole{0, 0, file.width, file.height};
    const int k = file.scale;
    // From each picture to the one after it.
    std::vector<std::vector<SDL_Rect>> rects;
    std::vector<std::vector<Change>> changes;
    for (int i = 0; i < file.count; ++i) {
        changes.push_back(changesBetween(file.frame(i), file.frame((i + 1) % file.count)));
        rects.emplace_back();
        for (const Change& c : changes.back()) rects.back().push_back({c.x0 * k, c.y0 * k, (c.x1 - c.x0) * k, (c.y1 - c.y0) * k});
    }
    int shown = 0;
    paint(s, file.frame(shown), whole);
    SDL_UpdateWindowSurface(window);
    for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            s = SDL_GetWindowSurface(window);
            paint(s, file.frame(shown), whole);
            SDL_UpdateWindowSurface(window);
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const int from = shown;
            shown = (shown + 1) % file.count;
            if (changes[from].empty()) continue;
            for (const Change& c : changes[from]) paint(s, file.frame(shown), c);
            SDL_UpdateWindowSurfaceRects(window, rects[from].data(), static_cast<int>(rects[from].size()));
        }
    }
    SDL_Quit();
    return 0;
}
