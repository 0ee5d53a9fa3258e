#pragma once
// A page's pixels as runs of one colour, row by row: what a level draws is
// mostly background, so that its runs take a small part of a copy.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/page.h"

namespace platform {

struct PageRuns {
    std::vector<std::uint8_t> runs;  // (colour, length) pairs, a length at most 255
    std::array<std::uint32_t, pageHeight + 1> rowAt{};  // where each row's pairs begin
};

void keepRuns(const std::array<std::uint8_t, pageWidth * pageHeight>& pixels, PageRuns& r);
// Row y's pixels into `to`, a row's worth.
void rowOfRuns(const PageRuns& r, int y, std::uint8_t* to);

}  // namespace platform
