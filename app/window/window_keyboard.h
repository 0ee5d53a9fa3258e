#pragma once
// The window's keyboard: presents the frame whenever the editor waits for a
// key, then sleeps in the event queue until one comes. The window keeps F1
// (the key card), F11 and Alt+Enter for itself, and turns clicks on the page
// into arrow keys. From the first wait on, the stop signals end the input as
// closing the window does.
#include <string>

#include "platform/keyboard.h"

namespace window {

class WindowKeyboard : public platform::Keyboard {
public:
    // Raises platform::InputEnded once the window is closed.
    std::string waitKey() override;
};

// After the editor ended with an error message: shows it until a key or the
// close button.
void showUntilKeyOrClose();

}  // namespace window
