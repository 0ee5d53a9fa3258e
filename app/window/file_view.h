#pragma once
// The level as its file draws it: the page a reload would show, made from
// the bytes a save would write now (corners in order, only what the file
// holds), and whether the editor's page shows something else.
#include <string>

#include "platform/page.h"

namespace window {

// The page after clearing it and drawing the level of these level-file
// bytes, as opening them would; the editor's page and level are untouched.
platform::Page pageOfLevelBytes(const std::string& bytes);

// The page of the bytes a save would write now; made again only when they change.
const platform::Page& fileViewPage();

// True when the page shows other than its file view, the status line and
// the cursor pixel aside.
bool pageDiffersFromFile();

}  // namespace window
