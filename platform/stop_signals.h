#pragma once
// SIGTERM, SIGINT and SIGHUP end the editor the way closing it does: the
// keyboard backends see the signal when they wait and end the input, so the
// program ends through its own exit path.
namespace platform {

// Call before any other thread exists. The signals are taken by a thread of
// their own, which then runs `wake`, when given, to wake a backend that
// sleeps; any call that is safe from another thread may be made there.
void catchStopSignals(void (*wake)() = nullptr);
// The signal that asked the program to end, or 0.
int stopSignal();

}  // namespace platform
