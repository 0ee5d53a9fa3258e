#include "platform/stop_signals.h"

#include <signal.h>

#include <atomic>
#include <thread>

namespace platform {

namespace {

std::atomic<int> caught{0};

sigset_t stopSet() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, number);
    return stops;
}

}  // namespace

void holdStopSignals() {
    const sigset_t stops = stopSet();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

void catchStopSignals(void (*wake)()) {
    // Taken by sigwait in a thread rather than by a handler, so that the
    // wake call needs to be safe only between threads.
    const sigset_t stops = stopSet();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::thread([stops, wake] {
        for (int number = 0;;) {
            if (sigwait(&stops, &number) != 0) continue;
            if (caught == 0) {
                caught = number;
                if (wake) wake();
                continue;
            }
            // A second one, while the program is ending: end at once.
            signal(number, SIG_DFL);
            pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
            raise(number);
        }
    }).detach();
}

int stopSignal() { return caught; }

}  // namespace platform
