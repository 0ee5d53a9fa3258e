#include "platform/stop_signals.h"

#include <windows.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<int> caught{0};
void (*wakeBackend)() = nullptr;

// The console's events, numbered as the POSIX signals they stand for, so
// that the exit status (128 + number) reads the same on both systems.
int signalNumberOf(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT: return 2;       // SIGINT
        case CTRL_BREAK_EVENT: return 15;  // SIGTERM
        default: return 1;                 // SIGHUP: the console closes, the user logs off
    }
}

// Windows runs this in a thread of its own.
BOOL WINAPI onConsoleEvent(DWORD event) {
    const int number = signalNumberOf(event);
    if (caught != 0) ::ExitProcess(128 + static_cast<UINT>(number));  // a second one: end at once
    caught = number;
    if (wakeBackend) wakeBackend();
    // Windows ends the process when this returns from a close, log-off or
    // shut-down; waiting gives the editor the moment it needs to end itself.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) ::Sleep(5000);
    return TRUE;
}

}  // namespace

// The console's events come in a thread of their own and wait for nothing.
void holdStopSignals() {}

void catchStopSignals(void (*wake)()) {
    wakeBackend = wake;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

int stopSignal() { return caught; }

}  // namespace platform
