#pragma once
// SIGTERM, SIGINT and SIGHUP end the editor the way closing it does: the
// keyboard backends see the signal when they wait and end the input, so the
// program ends through its own exit path.
namespace platform {

// Keeps the signals pending in this thread and in every thread started after
// it, until catchStopSignals takes them. Call before any other thread exists.
void holdStopSignals();
// Holds the signals, then takes them in a thread of their own, which runs
// `wake`, when given, to wake a backend that sleeps; any call that is safe
// from another thread may be made there. Call while no other thread exists
// or after holdStopSignals.
void catchStopSignals(void (*wake)() = nullptr);
// The signal that asked the program to end, or 0.
int stopSignal();

}  // namespace platform
