#pragma once
// From program start to the main loop, the shared load sequence and the error handler.

namespace core {

// Runs the editor on the current page and keyboard until it ends; gives the
// exit status: 0 after Escape or the end of input, 1 after an error message.
int runEditor();

// Clears the page and reads the level named by installPath and levelNum.
void openLevel();
// Draws the level and the separator line: the page editing starts on.
void drawLevelPage();
// Draws the level page and resets cursor and colour.
void startEditing();

}  // namespace core
