#pragma once
// From program start to the main loop, the shared load sequence and the error handler.
#include <ctime>
#include <optional>
#include <string>

namespace core {

struct Start {
    // With recover the editor starts with left work of the install directory
    // instead of level 999: the copy recoverId names, or the newest intact one.
    bool recover = false;
    std::string recoverId;
    std::string program;         // named in the recovery copies the run writes
    std::string recoverCommand;  // said, without recover, when there is left work
};

// Runs the editor on the current page and keyboard until it ends; gives the
// exit status: 0 after Escape or the end of input, 1 after an error message.
// However it ends, the unsaved level is kept in a recovery copy.
int runEditor(const Start& start);

// The notice said at start, when there was one: of left work, or that
// recovery copies and backups are off for the run.
std::optional<std::string> leftWorkNotice();

// Clears the page and reads the level named by installPath and levelNum.
void openLevel();
// Draws the level and the separator line: the page editing starts on.
void drawLevelPage();
// Draws the level page and resets cursor and colour.
void startEditing();

}  // namespace core
