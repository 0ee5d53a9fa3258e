#include "platform/keyboard.h"

namespace platform {

namespace {
Keyboard* current = nullptr;
void (*idleWork)() = nullptr;
}  // namespace

void setIdleWork(void (*work)()) { idleWork = work; }

void doIdleWork() {
    if (idleWork) idleWork();
}

void useKeyboard(Keyboard& k) { current = &k; }

std::string readKey() {
    if (!current) throw InputEnded{};
    return current->waitKey();
}

}  // namespace platform
