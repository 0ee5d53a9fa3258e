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
// The same onto a frame whose strip holds what drawStrip or this drew last,
// redrawing only the cells that change; gives the text rows it redrew, row r
// as bit r.
unsigned updateStrip(Frame& f);

}  // namespace window
