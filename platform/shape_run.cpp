#include "platform/shape_run.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

std::array<RunEllipse, 64> runEllipses;

namespace {

std::array<std::vector<int>, 64> runEllipseOffsets;

}  // namespace

int squashOf(std::optional<float> aspect) {
    if (!aspect) return 256;
    const double asp = *aspect;
    // As drawCircle rounds it: to whole 256ths, halves to even.
    const double k = std::abs(std::nearbyint(asp <= 1 ? asp * 256 : 256 / asp));
    if (!(k <= 256)) return -1;
    return static_cast<int>(k) + (asp <= 1 ? 0 : 257);
}

const RunEllipse& makeRunEllipse(int radius, int squash) {
    const int key = radius * 520 + squash;
    const std::size_t place = (static_cast<std::uint32_t>(key) * 2654435761u) >> 26;
    // The radii as drawCircle works them out from the radius and aspect.
    const double whole = radius;
    const double a = squash > 256 ? whole * (squash - 257) / 256 : whole;
    const double b = squash > 256 ? whole : whole * squash / 256;
    RunEllipse& e = runEllipses[place];
    std::vector<int>& offsets = runEllipseOffsets[place];
    ellipsePixels(a, b, e.ra, e.rb, offsets);
    // In page order, so that each row's pixels are written together.
    std::sort(offsets.begin(), offsets.end());
    while (offsets.size() % 4) offsets.push_back(offsets.back());
    e.key = key;
    e.begin = offsets.data();
    e.end = offsets.data() + offsets.size();
    return e;
}

void endShapeRun(const ShapeRun& run) {
    addRows(page.rowsWritten, run.rows);
    for (int row = 0; row < cellRows; ++row) {
        const int y = row * cellSize;  // a text row's pixel rows lie in one word
        if ((run.rows[static_cast<std::size_t>(y / 64)] >> (y % 64)) & 0xFF) page.drawnOver[static_cast<std::size_t>(row)] = true;
    }
}

}  // namespace platform
