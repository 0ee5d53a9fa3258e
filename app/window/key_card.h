#pragma once
// The key card F1 shows over the page: every key, and every kind of box and
// point with its key, its colour and its shape as the level shows it.
#include "app/window/frame.h"

namespace window {

void drawKeyCard(Frame& f);

}  // namespace window
