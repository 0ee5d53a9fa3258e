#include "platform/page.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/page_runs.h"
#include "platform/shape_run.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

Page page{};

const std::array<std::uint32_t, 16> palette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// The nearest whole number, halves to even, as nearbyint gives it in the
// default mode but without a library call: from 2^52 on every double is
// whole, and below, adding and taking away 2^52 leaves the nearest.
double roundHalfEven(double d) {
    if (!(std::fabs(d) < 0x1p52)) return d;
    return d >= 0 ? (d + 0x1p52) - 0x1p52 : -((-d + 0x1p52) - 0x1p52);
}

// Coordinates stay in double until they are known to lie near the page, so
// any single-precision value is safe.
double toPixel(float v) { return roundHalfEven(v); }

bool onPage(double x, double y) { return x >= 0 && x < pageWidth && y >= 0 && y < pageHeight; }

// Pixel rows y0 to y1 were drawn into by graphics: written, and their text
// rows drawn over.
void drawnOver(int y0, int y1) {
    for (int row = y0 / cellSize; row <= y1 / cellSize; ++row) page.drawnOver[static_cast<std::size_t>(row)] = true;
    markWritten(y0, y1);
}

void plot(int x, int y, int c) {
    if (x >= 0 && x < pageWidth && y >= 0 && y < pageHeight) {
        page.pixels[static_cast<std::size_t>(y * pageWidth + x)] = static_cast<std::uint8_t>(c);
        drawnOver(y, y);
    }
}

// Fills the rectangle of whole-pixel corners, clipped to the page.
void fillRect(double xa, double ya, double xb, double yb, int c) {
    double left = std::max(std::min(xa, xb), 0.0), right = std::min(std::max(xa, xb), pageWidth - 1.0);
    double top = std::max(std::min(ya, yb), 0.0), bottom = std::min(std::max(ya, yb), pageHeight - 1.0);
    if (!(left <= right && top <= bottom)) return;  // also a NaN corner
    const int x0 = static_cast<int>(left), x1 = static_cast<int>(right);
    const int y0 = static_cast<int>(top), y1 = static_cast<int>(bottom);
    std::uint8_t* p = &page.pixels[static_cast<std::size_t>(y0 * pageWidth + x0)];
    for (int y = y0; y <= y1; ++y, p += pageWidth) std::fill_n(p, x1 - x0 + 1, static_cast<std::uint8_t>(c));
    drawnOver(y0, y1);
}

// The pixels of an ellipse outline with radii a and b around its centre:
// every column and every row it crosses gets its pixel, mirrored into all
// four quadrants; each pixel once.
struct EllipseShape {
    double a = -1, b = -1;
    int ra = 0, rb = 0;  // how far the pixels reach
    std::vector<std::pair<int, int>> offsets;
    std::vector<int> pageOffsets;  // the same, as distances in the page's pixels
};

// Levels draw the same few sizes over and over (every kind its radius):
// the last few are kept.
std::array<EllipseShape, 8> lastEllipses;
std::size_t nextEllipse = 0;

const EllipseShape& ellipseShape(double a, double b) {
    for (const EllipseShape& kept : lastEllipses)
        if (kept.a == a && kept.b == b) return kept;
    EllipseShape& e = lastEllipses[nextEllipse];
    nextEllipse = (nextEllipse + 1) % lastEllipses.size();
    e.a = a;
    e.b = b;
    e.ra = static_cast<int>(std::floor(a + 0.5));
    e.rb = static_cast<int>(std::floor(b + 0.5));
    e.offsets.clear();
    auto mirror = [&](int dx, int dy) {
        e.offsets.insert(e.offsets.end(), {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}});
    };
    for (int dx = 0; dx <= e.ra; ++dx) {
        double t = a > 0 ? std::min(1.0, dx / a) : 1.0;
        mirror(dx, static_cast<int>(std::floor(b * std::sqrt(1.0 - t * t) + 0.5)));
    }
    for (int dy = 0; dy <= e.rb; ++dy) {
        double t = b > 0 ? std::min(1.0, dy / b) : 1.0;
        mirror(static_cast<int>(std::floor(a * std::sqrt(1.0 - t * t) + 0.5)), dy);
    }
    std::sort(e.offsets.begin(), e.offsets.end());
    e.offsets.erase(std::unique(e.offsets.begin(), e.offsets.end()), e.offsets.end());
    e.pageOffsets.clear();
    for (const auto& [dx, dy] : e.offsets) e.pageOffsets.push_back(dy * pageWidth + dx);
    return e;
}

void ellipse(int cx, int cy, double a, double b, int c) {
    const EllipseShape& e = ellipseShape(a, b);
    if (cx - e.ra < 0 || cx + e.ra >= pageWidth || cy - e.rb < 0 || cy + e.rb >= pageHeight) {
        for (const auto& [dx, dy] : e.offsets) plot(cx + dx, cy + dy, c);
        return;
    }
    std::uint8_t* centre = &page.pixels[static_cast<std::size_t>(cy * pageWidth + cx)];
    for (const int offset : e.pageOffsets) centre[offset] = static_cast<std::uint8_t>(c);
    drawnOver(cy - e.rb, cy + e.rb);
}

// Where drawCircle draws: centre and radii, or none when it draws nothing.
struct EllipseAt {
    int cx, cy;
    double a, b;
};

std::optional<EllipseAt> ellipseAt(float x, float y, float r, std::optional<float> aspect) {
    double radius = toPixel(r);
    // A radius that cannot be drawn draws nothing rather than ending the
    // program with the user's level unsaved.
    if (!radiusDrawable(r)) return std::nullopt;
    double a, b;
    squashedRadii(radius, squashBy(aspect), a, b);
    // An aspect far below -1 stretches the vertical radius beyond any page.
    if (!(a < 32768 && b < 32768)) return std::nullopt;
    double cx = toPixel(x), cy = toPixel(y);
    // Negated so that a NaN centre draws nothing too.
    if (!(cx + a + 1 >= 0 && cx - a - 1 < pageWidth && cy + b + 1 >= 0 && cy - b - 1 < pageHeight)) return std::nullopt;
    return EllipseAt{static_cast<int>(cx), static_cast<int>(cy), a, b};
}

// The colour index that colour c draws with, or -1 when it draws nothing.
int colourIndex(float c) {
    double r = roundHalfEven(c);
    if (!(r >= 0)) return -1;
    return r > 15 ? 15 : static_cast<int>(r);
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
            double y = roundHalfEven(ya + (s - xa) * dy / dx);
            if (onPage(s, y)) plot(static_cast<int>(s), static_cast<int>(y), ci);
        } else {
            double x = roundHalfEven(xa + (s - ya) * dx / dy);
            if (onPage(x, s)) plot(static_cast<int>(x), static_cast<int>(s), ci);
        }
    }
}

void drawBox(float x1, float y1, float x2, float y2, float c) {
    int ci = colourIndex(c);
    if (ci < 0) return;
    const double xa = toPixel(x1), ya = toPixel(y1), xb = toPixel(x2), yb = toPixel(y2);
    const double left = std::min(xa, xb), right = std::max(xa, xb), top = std::min(ya, yb), bottom = std::max(ya, yb);
    const double shownLeft = std::max(left, 0.0), shownRight = std::min(right, pageWidth - 1.0);
    const double shownTop = std::max(top, 0.0), shownBottom = std::min(bottom, pageHeight - 1.0);
    if (!(shownLeft <= shownRight && shownTop <= shownBottom)) return;  // also a NaN corner
    // Each edge that lies on the page, clipped to it.
    const int fromX = static_cast<int>(shownLeft), toX = static_cast<int>(shownRight);
    const int fromY = static_cast<int>(shownTop), toY = static_cast<int>(shownBottom);
    const auto colour = static_cast<std::uint8_t>(ci);
    auto row = [&](int y) { run_detail::fillShort(&page.pixels[static_cast<std::size_t>(y * pageWidth + fromX)], toX - fromX + 1, colour); };
    // Edges can be tall: two rows a turn.
    auto column = [&](int x) {
        std::uint8_t* p = &page.pixels[static_cast<std::size_t>(fromY * pageWidth + x)];
        int y = fromY;
        for (; y < toY; y += 2, p += 2 * pageWidth) p[0] = p[pageWidth] = colour;
        if (y == toY) *p = colour;
    };
    const bool topShown = top >= 0, bottomShown = bottom < pageHeight;
    const bool leftShown = left >= 0, rightShown = right < pageWidth;
    if (topShown) row(fromY);
    if (bottomShown) row(toY);
    if (leftShown && rightShown) {
        // Both vertical edges in one walk down the rows.
        std::uint8_t* p = &page.pixels[static_cast<std::size_t>(fromY * pageWidth + fromX)];
        const int width = toX - fromX;
        int y = fromY;
        for (; y < toY; y += 2, p += 2 * pageWidth) {
            p[0] = p[width] = colour;
            p[pageWidth] = p[pageWidth + width] = colour;
        }
        if (y == toY) p[0] = p[width] = colour;
    } else if (leftShown) {
        column(fromX);
    } else if (rightShown) {
        column(toX);
    }
    if (leftShown || rightShown) {
        drawnOver(fromY, toY);
        return;
    }
    // Only the top and bottom edges: the rows between them stay as they were.
    if (topShown) drawnOver(fromY, fromY);
    if (bottomShown) drawnOver(toY, toY);
}

void fillBox(float x1, float y1, float x2, float y2, float c) {
    int ci = colourIndex(c);
    if (ci >= 0) fillRect(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), ci);
}

Squash squashBy(std::optional<float> aspect) {
    if (!aspect) return {256, false};
    const double asp = *aspect;
    if (asp <= 1) return {std::abs(roundHalfEven(asp * 256)), false};
    return {std::abs(roundHalfEven(256 / asp)), true};
}

bool radiusDrawable(float r) { return r >= 0 && toPixel(r) < 32768; }

void drawCircle(float x, float y, float r, float c, std::optional<float> aspect) {
    int ci = colourIndex(c);
    if (ci < 0) return;
    if (const auto at = ellipseAt(x, y, r, aspect)) ellipse(at->cx, at->cy, at->a, at->b, ci);
}

void ellipsePixels(double a, double b, int& ra, int& rb, std::vector<int>& pageOffsets) {
    const EllipseShape& e = ellipseShape(a, b);
    ra = e.ra;
    rb = e.rb;
    pageOffsets = e.pageOffsets;
}

void paintCells(std::size_t row, const CellText* texts, const RowCells& cells, const GlyphRows& glyphs) {
    markWritten(static_cast<int>(row) * cellSize, static_cast<int>(row) * cellSize + cellSize - 1);
    CellText* shown = &page.cells[row * cellColumns];
    std::uint8_t* first = &page.pixels[row * cellSize * pageWidth];
    auto colourOf = [](CellText text) { return 0x0101010101010101u * (text >> 8); };
    for (std::size_t w = 0; w < cells.size(); ++w) {
        for (std::uint64_t bits = cells[w]; bits;) {
            const std::size_t c = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            std::uint8_t* line = first + c * cellSize;
#if defined(__SSE2__)
            // Two glyph rows are loaded at once. Two cells side by side are
            // stored at once: the stores, not the glyphs, take the time.
            static_assert(cellSize % 2 == 0);
            if (c % 64 != 63 && (bits >> (c % 64 + 1)) & 1) {
                const std::uint64_t *left = glyphs[texts[c] & 0xFF].data(), *right = glyphs[texts[c + 1] & 0xFF].data();
                const __m128i colours = _mm_unpacklo_epi64(_mm_set1_epi64x(static_cast<long long>(colourOf(texts[c]))),
                                                           _mm_set1_epi64x(static_cast<long long>(colourOf(texts[c + 1]))));
                for (std::size_t y = 0; y < cellSize; y += 2, line += 2 * pageWidth) {
                    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + y));
                    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + y));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(line), _mm_and_si128(_mm_unpacklo_epi64(l, r), colours));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + pageWidth), _mm_and_si128(_mm_unpackhi_epi64(l, r), colours));
                }
                shown[c] = texts[c];
                shown[c + 1] = texts[c + 1];
                bits &= bits - 1;
                bits &= bits - 1;
                continue;
            }
            const std::uint64_t* glyph = glyphs[texts[c] & 0xFF].data();
            const __m128i colour = _mm_set1_epi64x(static_cast<long long>(colourOf(texts[c])));
            for (std::size_t y = 0; y < cellSize; y += 2, line += 2 * pageWidth) {
                const __m128i rows = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(glyph + y)), colour);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(line), rows);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(line + pageWidth), _mm_unpackhi_epi64(rows, rows));
            }
#else
            const std::array<std::uint64_t, cellSize>& glyph = glyphs[texts[c] & 0xFF];
            const std::uint64_t colour = colourOf(texts[c]);
            for (std::size_t y = 0; y < cellSize; ++y, line += pageWidth) {
                const std::uint64_t pixels = glyph[y] & colour;
                std::memcpy(line, &pixels, cellSize);
            }
#endif
            shown[c] = texts[c];
            bits &= bits - 1;
        }
    }
}

void scrollTextRowUp() {
    std::copy(page.pixels.begin() + cellSize * pageWidth, page.pixels.end(), page.pixels.begin());
    std::fill(page.pixels.end() - cellSize * pageWidth, page.pixels.end(), std::uint8_t{0});
    std::copy(page.cells.begin() + cellColumns, page.cells.end(), page.cells.begin());
    std::fill(page.cells.end() - cellColumns, page.cells.end(), blankCell);
    std::copy(page.drawnOver.begin() + 1, page.drawnOver.end(), page.drawnOver.begin());
    page.drawnOver.back() = false;
    markWritten(0, pageHeight - 1);
}

void copyRowsToPage(const std::array<std::uint8_t, pageWidth * pageHeight>& pixels, const RowSet& rows) {
    forEachRowRun(rows, [&](int first, int end) {
        std::memcpy(page.pixels.data() + first * pageWidth, pixels.data() + first * pageWidth,
                    static_cast<std::size_t>((end - first) * pageWidth));
        drawnOver(first, end - 1);
    });
}

namespace {

// The rows where the page and other differ.
RowSet rowsDiffering(const Page& other) {
    RowSet rows{};
    for (int y = 0; y < pageHeight; ++y) {
        const std::size_t at = static_cast<std::size_t>(y * pageWidth);
        if (std::memcmp(&page.pixels[at], &other.pixels[at], pageWidth) != 0) addRows(rows, y, y);
    }
    return rows;
}

}  // namespace

void restorePage(const Page& saved) {
    const RowSet differing = rowsDiffering(saved);
    const RowSet written = page.rowsWritten, unshown = page.rowsUnshown;
    page = saved;
    page.rowsWritten = written;
    page.rowsUnshown = unshown;
    markWritten(differing);
}

void restorePageRows(const Page& saved, const RowSet& rows) {
    RowSet differing{};
    forEachRowRun(rows, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::size_t at = static_cast<std::size_t>(y * pageWidth);
            if (std::memcmp(&page.pixels[at], &saved.pixels[at], pageWidth) == 0) continue;
            std::memcpy(&page.pixels[at], &saved.pixels[at], pageWidth);
            addRows(differing, y, y);
        }
    });
    page.textRow = saved.textRow;
    page.textCol = saved.textCol;
    page.textColor = saved.textColor;
    page.cells = saved.cells;
    page.drawnOver = saved.drawnOver;
    markWritten(differing);
}

void drawAside(Page& out, const std::function<void()>& draw) {
    out = page;
    // Member by member, so that no third page is made on the way.
    const auto exchange = [&] {
        page.pixels.swap(out.pixels);
        page.cells.swap(out.cells);
        page.drawnOver.swap(out.drawnOver);
        std::swap(page.textRow, out.textRow);
        std::swap(page.textCol, out.textCol);
        std::swap(page.textColor, out.textColor);
        std::swap(page.rowsWritten, out.rowsWritten);
        std::swap(page.rowsUnshown, out.rowsUnshown);
    };
    resetPage();
    try {
        draw();
    } catch (...) {
        exchange();
        throw;
    }
    exchange();
}

void lookAside(const std::function<void()>& draw, const std::function<void(const Page&)>& look) {
    PageRuns pixels;
    keepRuns(page.pixels, pixels);
    const auto cells = page.cells;
    const auto drawnOver = page.drawnOver;
    const int textRow = page.textRow, textCol = page.textCol, textColor = page.textColor;
    const RowSet rowsWritten = page.rowsWritten, rowsUnshown = page.rowsUnshown;
    const auto putBack = [&] {
        for (int y = 0; y < pageHeight; ++y) rowOfRuns(pixels, y, &page.pixels[static_cast<std::size_t>(y * pageWidth)]);
        page.cells = cells;
        page.drawnOver = drawnOver;
        page.textRow = textRow;
        page.textCol = textCol;
        page.textColor = textColor;
        page.rowsWritten = rowsWritten;
        page.rowsUnshown = rowsUnshown;
    };
    resetPage();
    try {
        draw();
        look(page);
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

void clearScreen() {
    page.pixels.fill(0);
    page.cells.fill(blankCell);
    page.drawnOver.fill(false);
    markWritten(0, pageHeight - 1);
    page.textRow = 1;
    page.textCol = 1;
}

void resetPage() {
    clearScreen();
    page.textColor = 15;
}

}  // namespace platform
