#pragma once
// The window that shows the page, scaled by a whole number and centred.
#include <string>

namespace window {

// Empty when the window is open, else why it could not be opened.
std::string openDisplay();
void closeDisplay();

// Shows what changed on the page since the last call.
void presentPage();
// Shows the whole page again, after the window was uncovered or resized.
void presentAll();

void toggleFullScreen();
// Names the level being edited in the window title, once it has changed.
void showLevelInTitle();

}  // namespace window
