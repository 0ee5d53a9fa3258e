#include "platform/page.h"

#include <algorithm>
#include <cmath>

namespace platform {

Page page{};

const std::array<std::uint32_t, 16> palette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// Coordinates stay in double until they are known to lie near the page, so
// any single-precision value is safe.
double toPixel(float v) { return std::nearbyint(static_cast<double>(v)); }

// A colour index to draw with, or -1 for none.
int colourIndex(float c) {
    double r = std::nearbyint(static_cast<double>(c));
    if (!(r >= 0)) return -1;
    return r > 15 ? 15 : static_cast<int>(r);
}

bool onPage(double x, double y) { return x >= 0 && x < pageWidth && y >= 0 && y < pageHeight; }

void plot(int x, int y, int c) {
    if (x >= 0 && x < pageWidth && y >= 0 && y < pageHeight)
        page.pixels[static_cast<std::size_t>(y * pageWidth + x)] = static_cast<std::uint8_t>(c);
}

// Fills the rectangle of whole-pixel corners, clipped to the page.
void fillRect(double xa, double ya, double xb, double yb, int c) {
    double left = std::max(std::min(xa, xb), 0.0), right = std::min(std::max(xa, xb), pageWidth - 1.0);
    double top = std::max(std::min(ya, yb), 0.0), bottom = std::min(std::max(ya, yb), pageHeight - 1.0);
    if (left > right || top > bottom) return;
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y)
        std::fill_n(page.pixels.begin() + y * pageWidth + static_cast<int>(left),
                    static_cast<int>(right) - static_cast<int>(left) + 1, static_cast<std::uint8_t>(c));
}

// The outline of an ellipse with radii a and b around (cx, cy): every column
// and every row it crosses gets its pixel, mirrored into all four quadrants.
void ellipse(int cx, int cy, double a, double b, int c) {
    auto mirror = [&](int dx, int dy) {
        plot(cx + dx, cy + dy, c);
        plot(cx - dx, cy + dy, c);
        plot(cx + dx, cy - dy, c);
        plot(cx - dx, cy - dy, c);
    };
    int ra = static_cast<int>(std::floor(a + 0.5)), rb = static_cast<int>(std::floor(b + 0.5));
    for (int dx = 0; dx <= ra; ++dx) {
        double t = a > 0 ? std::min(1.0, dx / a) : 1.0;
        mirror(dx, static_cast<int>(std::floor(b * std::sqrt(1.0 - t * t) + 0.5)));
    }
    for (int dy = 0; dy <= rb; ++dy) {
        double t = b > 0 ? std::min(1.0, dy / b) : 1.0;
        mirror(static_cast<int>(std::floor(a * std::sqrt(1.0 - t * t) + 0.5)), dy);
    }
}

}  // namespace

void setPixel(float x, float y, float c) {
    int ci = colourIndex(c);
    double px = toPixel(x), py = toPixel(y);
    if (ci >= 0 && onPage(px, py)) plot(static_cast<int>(px), static_cast<int>(py), ci);
}

int pixelIndex(float x, float y) {
    double px = toPixel(x), py = toPixel(y);
    return onPage(px, py) ? static_cast<int>(py) * pageWidth + static_cast<int>(px) : -1;
}

int getPixel(float x, float y) {
    int i = pixelIndex(x, y);
    return i < 0 ? -1 : page.pixels[static_cast<std::size_t>(i)];
}

void drawLine(float x1, float y1, float x2, float y2, float c) {
    int ci = colourIndex(c);
    if (ci < 0) return;
    double xa = toPixel(x1), ya = toPixel(y1), xb = toPixel(x2), yb = toPixel(y2);
    double dx = xb - xa, dy = yb - ya;
    if (dx == 0 || dy == 0) {
        fillRect(xa, ya, xb, yb, ci);
        return;
    }
    // Step along the longer axis over the part of it that lies on the page;
    // the other coordinate follows the ideal line, so clipping moves no pixel.
    bool alongX = std::abs(dx) >= std::abs(dy);
    double from = alongX ? std::min(xa, xb) : std::min(ya, yb);
    double to = alongX ? std::max(xa, xb) : std::max(ya, yb);
    double limit = alongX ? pageWidth - 1.0 : pageHeight - 1.0;
    from = std::max(from, 0.0);
    to = std::min(to, limit);
    for (double s = from; s <= to; s += 1) {
        if (alongX) {
            double y = std::nearbyint(ya + (s - xa) * dy / dx);
            if (onPage(s, y)) plot(static_cast<int>(s), static_cast<int>(y), ci);
        } else {
            double x = std::nearbyint(xa + (s - ya) * dx / dy);
            if (onPage(x, s)) plot(static_cast<int>(x), static_cast<int>(s), ci);
        }
    }
}

void drawBox(float x1, float y1, float x2, float y2, float c) {
    int ci = colourIndex(c);
    if (ci < 0) return;
    double xa = toPixel(x1), ya = toPixel(y1), xb = toPixel(x2), yb = toPixel(y2);
    fillRect(xa, ya, xb, ya, ci);
    fillRect(xa, yb, xb, yb, ci);
    fillRect(xa, ya, xa, yb, ci);
    fillRect(xb, ya, xb, yb, ci);
}

void fillBox(float x1, float y1, float x2, float y2, float c) {
    int ci = colourIndex(c);
    if (ci >= 0) fillRect(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), ci);
}

bool radiusDrawable(float r) { return r >= 0 && toPixel(r) < 32768; }

void drawCircle(float x, float y, float r, float c, std::optional<float> aspect) {
    int ci = colourIndex(c);
    double radius = toPixel(r);
    // A radius that cannot be drawn draws nothing rather than ending the
    // program with the user's level unsaved.
    if (ci < 0 || !radiusDrawable(r)) return;
    double a = radius, b = radius;
    if (aspect) {
        double asp = *aspect;
        if (asp <= 1) {
            b = radius * std::abs(std::nearbyint(asp * 256)) / 256;
        } else {
            a = radius * std::abs(std::nearbyint(256 / asp)) / 256;
        }
    }
    double cx = toPixel(x), cy = toPixel(y);
    if (cx + a + 1 < 0 || cx - a - 1 >= pageWidth || cy + b + 1 < 0 || cy - b - 1 >= pageHeight) return;
    ellipse(static_cast<int>(cx), static_cast<int>(cy), a, b, ci);
}

void clearScreen() {
    page.pixels.fill(0);
    page.textRow = 1;
    page.textCol = 1;
}

void resetPage() {
    clearScreen();
    page.textColor = 15;
}

}  // namespace platform
