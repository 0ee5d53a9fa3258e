#pragma once
// The window that shows the page, scaled by a whole number and centred.

namespace window {

// False when no window can be opened; SDL_GetError() then tells why.
bool openDisplay();
void closeDisplay();

// Shows what changed on the page since the last call.
void presentPage();
// Shows the whole page again, after the window was uncovered or resized.
void presentAll();

void toggleFullScreen();
// Names the level being edited in the window title, once it has changed.
void showLevelInTitle();

}  // namespace window
