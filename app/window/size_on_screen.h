#pragma once
// The size a window really has on the display. Without a window manager a
// switch to full screen changes only SDL's idea of the window's size; the
// display server keeps the window as it was.
#include <SDL.h>

#include <optional>
#include <utility>

namespace window {

// Width and height as the display server has them; none where it cannot be asked.
std::optional<std::pair<int, int>> sizeOnScreen(SDL_Window* window);

}  // namespace window
