#include "platform/keyboard.h"

namespace platform {

namespace {
Keyboard* current = nullptr;
}

void useKeyboard(Keyboard& k) { current = &k; }

std::string readKey() {
    if (!current) throw InputEnded{};
    return current->waitKey();
}

}  // namespace platform
