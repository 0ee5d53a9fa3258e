#pragma once
// Keys the window holds back before they reach the editor: while the level
// holds unsaved work, Esc, the close button, "n" and "o" in the main loop
// first ask, in the strip; the same key again passes it on, "s" passes "s",
// any other key is swallowed and ends the question. Not with --plain.
#include <optional>
#include <string>

namespace window {

// The key to hand the editor for a key pressed, or nothing when it is held
// or swallowed.
std::optional<std::string> passOrHold(const std::string& key);
// A click while a question is asked answers it as any other key does: ends
// it. True when there was one.
bool endHeldQuestion();
// The close button: true when the window closes now.
bool closeOrHold();

// The question being asked, for the strip, about the level named so; empty
// when none is.
std::string heldQuestion(const std::string& level);

// How many keys the editor has been handed.
int keysPassed();

}  // namespace window
