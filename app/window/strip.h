#pragma once
// The status strip below the page: where the cursor is, what the next press
// will do, the counts, and how the last load or save went.
#include "app/window/frame.h"

namespace window {

void drawStrip(Frame& f);

}  // namespace window
