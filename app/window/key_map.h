#pragma once
// The key texts the editor gets for the keys pressed in the window.
#include <SDL.h>

#include <optional>
#include <string>

namespace window {

// Keys that stand for themselves rather than for a character: the extended
// keys (also the keypad's while Num Lock is off), Enter, Backspace, Escape,
// F12, which types the sharp s, and Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z for undo
// and redo. Characters come as text input instead.
std::optional<std::string> keyOfPress(const SDL_Keysym& k);

// F11 and Alt+Enter, which the window takes for itself.
bool togglesFullScreen(const SDL_Keysym& k);

}  // namespace window
