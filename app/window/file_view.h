#pragma once
// The level as its file draws it: the page a reload would show, made from
// the bytes a save would write now (corners in order, only what the file
// holds), and whether the editor's page shows something else.
#include <cstdint>
#include <string>

#include "platform/page.h"

namespace window {

// Into out: the page after clearing it and drawing the level of these
// level-file bytes, as opening them would; the editor's page and level are
// untouched. No page is copied beside out.
void drawLevelBytes(const std::string& bytes, platform::Page& out);

// Into `to`, a page's worth: the pixels of the page of the bytes a save
// would write now; made again only when they change.
void fileViewPixels(std::uint8_t* to);

// Into out: the same pixels, drawn afresh from the bytes, nothing kept.
void drawFileViewAfresh(platform::Page& out);

// True when the page shows other than its file view, the status line and
// the cursor pixel aside. Only rows that may have changed since the last
// answer are compared again: the caller names the rows written meanwhile.
bool pageDiffersFromFile();
void noteRowsWritten(const platform::RowSet& rows);
// The same answer from every row compared afresh with the page drawn afresh.
bool pageDiffersFromFileWhole();

}  // namespace window
