#pragma once
// The status strip below the page: where the cursor is, what the next press
// will do, the counts, and how the last load or save went.
#include "app/window/frame.h"

namespace window {

// How to start the editor when it found no config file.
constexpr const char* configHint = "start it once with vexoedit --config /path/to/game/config.dat";

// True when the editor ended at start because no config file was there to read.
bool noConfigFound();

void drawStrip(Frame& f);
// What updateStrip drew: text rows, row r as bit r, and the frame columns
// [left, right) that hold every cell it drew.
struct StripRedrawn {
    unsigned rows = 0;
    int left = frameWidth, right = 0;
};
// The same onto a frame whose strip holds what drawStrip or this drew last,
// redrawing only the cells that change.
StripRedrawn updateStrip(Frame& f);

}  // namespace window
