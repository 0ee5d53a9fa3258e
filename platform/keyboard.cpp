/*
 * Passes key requests to the keyboard in use and runs work the editor has registered for waiting
 * times.
 */
#include "platform/keyboard.h"

#include <utility>

namespace platform {

namespace {
Keyboard* current = nullptr;
void (*idleWork)() = nullptr;
void (*waitWork)() = nullptr;
}  // namespace

void setIdleWork(void (*work)()) { idleWork = work; }

void doIdleWork() {
    if (idleWork) idleWork();
}

void useKeyboard(Keyboard& k) { current = &k; }

void setWaitWork(void (*work)()) { waitWork = work; }

void doWaitWork() {
    // Cleared before the call, so it runs once per registration and may register its successor.
    if (auto work = std::exchange(waitWork, nullptr)) work();
}

std::string readKey() {
    std::string key;
    try {
        if (!current) throw InputEnded{};
        key = current->waitKey();
    } catch (...) {
        // Pending work must run even when input ends.
        doWaitWork();
        throw;
    }
    doWaitWork();
    return key;
}

}  // namespace platform
