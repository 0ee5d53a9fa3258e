/*
 * Packs a page's pixels row by row into (colour, length) pairs and unpacks single rows again. No
 * run crosses a row's end, so the row index alone finds a row's pairs without reading those before
 * it.
 */
#include "platform/page_runs.h"

#include <algorithm>
#include <cstring>

namespace platform {

void keepRuns(const std::array<std::uint8_t, pageWidth * pageHeight>& pixels, PageRuns& r) {
    r.runs.clear();
    for (int y = 0; y < pageHeight; ++y) {
        r.rowAt[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(r.runs.size());
        const std::uint8_t* row = &pixels[static_cast<std::size_t>(y * pageWidth)];
        for (int x = 0; x < pageWidth;) {
            // Eight pixels at a time while they are all the run's colour.
            const std::uint64_t eight = 0x0101010101010101u * row[x];
            int n = 1;
            // The length must fit a byte, so a row of one colour becomes runs of 255, 255 and 130.
            for (std::uint64_t next; x + n + 8 <= pageWidth && n + 8 <= 255; n += 8) {
                std::memcpy(&next, row + x + n, 8);
                if (next != eight) break;
            }
            while (x + n < pageWidth && n < 255 && row[x + n] == row[x]) ++n;
            r.runs.push_back(row[x]);
            r.runs.push_back(static_cast<std::uint8_t>(n));
            x += n;
        }
    }
    // The end of the last row, which rowOfRuns reads as rowAt[y0 + 1].
    r.rowAt[pageHeight] = static_cast<std::uint32_t>(r.runs.size());
}

void rowOfRuns(const PageRuns& r, int y, std::uint8_t* to) {
    const auto y0 = static_cast<std::size_t>(y);
    for (std::uint32_t i = r.rowAt[y0]; i < r.rowAt[y0 + 1]; i += 2) to = std::fill_n(to, r.runs[i + 1], r.runs[i]);
}

}  // namespace platform
