#pragma once
// Marks drawn over the presented page, never into it: a crosshair at the
// cursor, the corners of a box being placed, and an arrow at the edge of the
// page towards a cursor that has left it.
#include "app/window/frame.h"

namespace window {

void drawOverlays(Frame& f);

}  // namespace window
