#pragma once
// From program start to the main loop, the shared load sequence and the error handler.
#include <ctime>
#include <optional>
#include <string>

namespace core {

// Runs the editor on the current page and keyboard until it ends; gives the
// exit status: 0 after Escape or the end of input, 1 after an error message.
// With `recover` it starts with the newest recovery copy for the install
// directory instead of level 999; without, a copy that is there is said on
// stderr, naming recoverCommand as the way to take it up. However it ends, the
// unsaved level is kept in a recovery copy.
int runEditor(bool recover, const std::string& recoverCommand);

// The time of the recovery copy said at start, when there was one.
std::optional<std::time_t> leftUnsavedWorkFrom();

// Clears the page and reads the level named by installPath and levelNum.
void openLevel();
// Draws the level and the separator line: the page editing starts on.
void drawLevelPage();
// Draws the level page and resets cursor and colour.
void startEditing();

}  // namespace core
