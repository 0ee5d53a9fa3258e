#pragma once
// What ties a box to where its next press or its extra point goes, drawn
// over the page part of a frame. (x, y) is the grid position the next press
// would be at: the cursor, or wherever a pointer stands.
#include "app/window/frame.h"

namespace window {

// The outline from the first corner of the box being placed to (x, y), in
// the colour its tool draws it; nothing unless a box waits for its second corner.
void drawRubberBand(Frame& f, int x, int y);

// A dotted line from a box waiting for its extra point to (x, y).
void drawPendingExtraLine(Frame& f, int x, int y);

// A dotted line from every placed box of kind 3 or 5 to its extra point.
void drawExtraPointLines(Frame& f);

}  // namespace window
