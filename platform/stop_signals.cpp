/*
 * Records the latest stop signal for stopSignal to return, and wakes the backend.
 */
#include "platform/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace platform {

namespace {

volatile sig_atomic_t caught = 0;
void (*wakeBackend)() = nullptr;

void onSignal(int number) {
    caught = number;
    // Runs inside the handler, so wake must be async-signal-safe.
    if (wakeBackend) wakeBackend();
}

}  // namespace

void catchStopSignals(void (*wake)()) {
    // Set first, so an early signal finds it.
    wakeBackend = wake;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a backend's sleep returns at once
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &sa, nullptr);
}

int stopSignal() { return caught; }

}  // namespace platform
