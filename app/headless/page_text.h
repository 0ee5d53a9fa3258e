#pragma once
// The text a reader sees on the page, recognised cell by cell against the font.
#include <string>

#include "platform/page.h"

namespace headless {

// 60 lines of 80 characters (UTF-8), each ended by a line feed: a cell with
// one glyph in one colour on colour 0 gives its character, a black cell a
// blank, anything else "?".
std::string recognisePageText(const platform::Page& p);

}  // namespace headless
