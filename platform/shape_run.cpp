#include "platform/shape_run.h"

#include <algorithm>
#include <vector>

namespace platform {

std::array<RunEllipse, 64> runEllipses;

namespace {

std::array<std::vector<int>, 64> runEllipseOffsets;

}  // namespace

int squashOf(std::optional<float> aspect) {
    const Squash s = squashBy(aspect);
    if (!(s.share <= 256)) return -1;
    return static_cast<int>(s.share) + (s.across ? 257 : 0);
}

const RunEllipse& makeRunEllipse(int radius, int squash) {
    const int key = runEllipseKey(radius, squash);
    const std::size_t place = runEllipsePlace(key);
    const Squash s = squash > 256 ? Squash{squash - 257.0, true} : Squash{static_cast<double>(squash), false};
    double a, b;
    squashedRadii(radius, s, a, b);
    RunEllipse& e = runEllipses[place];
    e.key = -1;
    std::vector<int> pixels;
    ellipsePixels(a, b, e.ra, e.rb, pixels);
    std::sort(pixels.begin(), pixels.end());
    // Each run of pixels next to each other, covered by runs of one width:
    // two that overlap, or as many of eight as it takes. An ellipse is only
    // stamped where it lies wholly on the page, so such a run lies in one row.
    std::array<std::vector<int>, 4> byWidth;
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t end = i + 1;
        while (end < pixels.size() && pixels[end] == pixels[end - 1] + 1) ++end;
        const int from = pixels[i], length = static_cast<int>(end - i);
        const int k = length >= 8 ? 3 : length >= 4 ? 2 : length >= 2 ? 1 : 0, width = 1 << k;
        for (int at = from; at < from + length - width; at += width) byWidth[static_cast<std::size_t>(k)].push_back(at);
        byWidth[static_cast<std::size_t>(k)].push_back(from + length - width);
        i = end;
    }
    std::vector<int>& offsets = runEllipseOffsets[place];
    offsets.clear();
    std::array<std::size_t, 5> starts{};
    for (std::size_t k = 0; k < 4; ++k) {
        starts[k] = offsets.size();
        offsets.insert(offsets.end(), byWidth[k].begin(), byWidth[k].end());
    }
    starts[4] = offsets.size();
    for (std::size_t k = 0; k < 5; ++k) e.runs[k] = offsets.data() + starts[k];
    e.key = key;
    return e;
}

void endShapeRun(const ShapeRun& run) {
    markWritten(run.rows);
    for (int row = 0; row < cellRows; ++row) {
        const int y = row * cellSize;  // a text row's pixel rows lie in one word
        if ((run.rows[static_cast<std::size_t>(y / 64)] >> (y % 64)) & 0xFF) page.drawnOver[static_cast<std::size_t>(row)] = true;
    }
}

}  // namespace platform
