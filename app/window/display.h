#pragma once
// The window that shows the frame (the page and its strip), scaled by a
// whole number, or shrunk smoothly in a window too small for it, and centred.
#include <optional>
#include <string>
#include <utility>

namespace window {

// Empty when the window is open, else why it could not be opened. The
// window stays open until the program ends.
std::string openDisplay();

// Shows what changed in the frame since the last call.
void presentPage();
// The frame pixel at a point of the window, if the frame is there.
std::optional<std::pair<int, int>> framePointAt(int x, int y);
// The same, also for a point beside the frame: then outside 0-639 or the
// frame's height.
std::pair<int, int> framePointOf(int x, int y);
// Shows the whole page again, after the window was uncovered or resized.
void presentAll();

void toggleFullScreen();
// Names the level being edited in the window title, once it has changed.
void showLevelInTitle();

}  // namespace window
