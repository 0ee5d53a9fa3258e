#pragma once
// A run of many shapes, drawn as drawBox, setPixel and drawCircle draw them
// one after another (the same pixels, shape after shape), for a renderer that
// draws a whole level. A shape lying wholly on the page is written directly
// and its rows gathered here, to be marked once by endShapeRun; any other
// goes through those procedures, which mark it at once. Colours are 0-15.
// The common shapes are inline, so that a level's hundreds of small shapes
// cost little more than their pixels.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/page.h"

namespace platform {

struct ShapeRun {
    RowSet rows{};
};

// How drawCircle squashes an ellipse by an aspect, as a whole number: the
// vertical radius in 256ths of the horizontal one (256 without aspect), or
// 257 plus the horizontal radius in 256ths of the vertical one; -1 for an
// aspect whose squash is no such number (which the run leaves to drawCircle).
int squashOf(std::optional<float> aspect);

// The pixels of the ellipse drawCircle draws for a whole radius below 4096
// and a squash, as offsets in the page from its centre where runs of 1, 2, 4
// and 8 pixels start: a row's pixels next to each other are written
// together, the last run of each width overlapping the one before.
struct RunEllipse {
    int key = -1;  // runEllipseKey, -1 for none yet
    int ra = 0, rb = 0;  // how far the pixels reach
    std::array<const int*, 5> runs{};  // runs of width 2^k from runs[k] to runs[k + 1]
};

constexpr int runEllipseKey(int radius, int squash) { return radius * 520 + squash; }

// The last ellipse kept in each of 64 places, by key.
extern std::array<RunEllipse, 64> runEllipses;
constexpr std::size_t runEllipsePlace(int key) { return (static_cast<std::uint32_t>(key) * 2654435761u) >> 26; }

// Makes and keeps the ellipse of a key.
const RunEllipse& makeRunEllipse(int radius, int squash);

inline const RunEllipse& runEllipse(int radius, int squash) {
    const RunEllipse& e = runEllipses[runEllipsePlace(runEllipseKey(radius, squash))];
    return e.key == runEllipseKey(radius, squash) ? e : makeRunEllipse(radius, squash);
}

namespace run_detail {

// v rounded to the nearest whole number, halves to even, when v lies in
// [0, limit - 0.5), which rounds into [0, limit): in float, which is exact
// for values this small (limit at most 4096).
inline bool wholeBelow(float v, int limit, int& out) {
    if (!(v >= 0.0f && v < static_cast<float>(limit) - 0.5f)) return false;
#if defined(__SSE__)
    out = _mm_cvtss_si32(_mm_set_ss(v));  // one instruction, in the same rounding
#else
    out = static_cast<int>((v + 0x1p23f) - 0x1p23f);
#endif
    return true;
}

// Edges are short: eight pixels at a time, the last eight overlapping.
inline void fillShort(std::uint8_t* p, int n, std::uint8_t c) {
    if (n < 8) {
        for (int i = 0; i < n; ++i) p[i] = c;
        return;
    }
    const std::uint64_t eight = c * 0x0101010101010101u;
    for (int i = 0; i < n - 8; i += 8) std::memcpy(p + i, &eight, 8);
    std::memcpy(p + n - 8, &eight, 8);
}

}  // namespace run_detail

[[gnu::always_inline]] inline void runBox(ShapeRun& run, float x1, float y1, float x2, float y2, std::uint8_t c) {
    using run_detail::wholeBelow;
    int xa, ya, xb, yb;
    if (!wholeBelow(x1, pageWidth, xa) || !wholeBelow(x2, pageWidth, xb) || !wholeBelow(y1, pageHeight, ya) ||
        !wholeBelow(y2, pageHeight, yb)) {
        drawBox(x1, y1, x2, y2, c);
        return;
    }
    const int left = std::min(xa, xb), top = std::min(ya, yb), width = std::max(xa, xb) - left + 1;
    const int bottom = std::max(ya, yb);
    std::uint8_t* p = &page.pixels[static_cast<std::size_t>(top * pageWidth + left)];
    run_detail::fillShort(p, width, c);
    std::uint8_t* last = p + (bottom - top) * pageWidth;
    run_detail::fillShort(last, width, c);
    // The rows between the horizontal edges.
    for (p += pageWidth; p < last; p += pageWidth) p[0] = p[width - 1] = c;
    addRows(run.rows, top, bottom);
}

[[gnu::always_inline]] inline void runPixel(ShapeRun& run, float x, float y, std::uint8_t c) {
    using run_detail::wholeBelow;
    int px, py;
    if (!wholeBelow(x, pageWidth, px) || !wholeBelow(y, pageHeight, py)) {
        setPixel(x, y, c);
        return;
    }
    page.pixels[static_cast<std::size_t>(py * pageWidth + px)] = c;
    addRows(run.rows, py, py);
}

// A circle or ellipse whose squash is squashOf(aspect), where an aspect of 1
// is a round circle.
[[gnu::always_inline]] inline void runCircle(ShapeRun& run, float x, float y, float r, std::uint8_t c, float aspect, int squash) {
    using run_detail::wholeBelow;
    int cx, cy, radius;
    if (squash >= 0 && wholeBelow(x, pageWidth, cx) && wholeBelow(y, pageHeight, cy) && wholeBelow(r, 4096, radius)) {
        const RunEllipse& e = runEllipse(radius, squash);
        if (cx - e.ra >= 0 && cx + e.ra < pageWidth && cy - e.rb >= 0 && cy + e.rb < pageHeight) {
            std::uint8_t* centre = &page.pixels[static_cast<std::size_t>(cy * pageWidth + cx)];
            const std::uint64_t fill = c * 0x0101010101010101u;
            const std::array<const int*, 5> runs = e.runs;  // not read again after each store
            for (const int* o = runs[0]; o != runs[1]; ++o) centre[*o] = c;
            for (const int* o = runs[1]; o != runs[2]; ++o) std::memcpy(centre + *o, &fill, 2);
            for (const int* o = runs[2]; o != runs[3]; ++o) std::memcpy(centre + *o, &fill, 4);
            for (const int* o = runs[3]; o != runs[4]; ++o) std::memcpy(centre + *o, &fill, 8);
            addRows(run.rows, cy - e.rb, cy + e.rb);
            return;
        }
    }
    if (aspect == 1) drawCircle(x, y, r, c);
    else drawCircle(x, y, r, c, aspect);
}

void endShapeRun(const ShapeRun& run);

}  // namespace platform
