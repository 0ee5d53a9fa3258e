/*
 * Asks the X server for the window's attributes; a build without X11, another video driver or a
 * failed query gives none.
 */
#include "app/window/size_on_screen.h"

#include <SDL_syswm.h>

namespace window {

std::optional<std::pair<int, int>> sizeOnScreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return std::pair{a.width, a.height};
    }
#else
    (void)window;
#endif
    return std::nullopt;
}

}  // namespace window
