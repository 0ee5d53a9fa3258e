#pragma once
// The text a reader sees on the page, recognised cell by cell against the font.
#include <cstdint>
#include <string>

#include "platform/page.h"

namespace headless {

// 60 lines of 80 characters (UTF-8), each ended by a line feed: a cell with
// one glyph in one colour on colour 0 gives its character, a black cell a
// blank, anything else "?".
std::string recognisePageText(const platform::Page& p);

// One row of `columns` 8 x 8 cells of an image of colour indices `width`
// wide, its top at pixel row `top`, recognised in the same way on the colour
// `background`; UTF-8, without a line feed.
std::string recogniseCells(const std::uint8_t* pixels, int width, int top, int columns, int background);

}  // namespace headless
