#pragma once
// The window's keyboard: presents the page whenever the editor waits for a
// key, then sleeps in the event queue until one comes.
#include <string>

#include "platform/keyboard.h"

namespace window {

// Wakes the waiting keyboard from a signal handler, so it sees the stop signal.
void wakeForStop();

class WindowKeyboard : public platform::Keyboard {
public:
    // Raises platform::InputEnded once the window is closed.
    std::string waitKey() override;
};

}  // namespace window
