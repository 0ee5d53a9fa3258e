#pragma once
// The steps the designer can take back and do again.
#include <cstddef>

namespace core {

// At most this many of the latest steps are kept, and no more than the
// budget holds: the oldest go first.
constexpr std::size_t keptSteps = 1000;
constexpr std::size_t historyBudget = std::size_t{64} << 20;

// The main loop has this done at each wait for a key, once the page is
// shown: the pass that ended there becomes a step when it changed the level.
void noteWait();
// The same after a key that changes only the cursor and the drawing colour
// (and so the status line): such a key is no step, and only those places
// need a look.
void noteCursorWait();
// Back to where the editor waited for the key of the last step; false, with
// nothing changed, when there is none.
bool undoStep();
// Forward to where the editor waited after the step last undone; false, with
// nothing changed, when there is none.
bool redoStep();

// Forgets every step, as at program start.
void clearHistory();
// Memory the history holds: its steps and its two copies of the editor.
std::size_t historyBytes();
// How many steps Undo can take back now.
std::size_t undoableSteps();

}  // namespace core
