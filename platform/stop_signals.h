#pragma once
// SIGTERM, SIGINT and SIGHUP end the editor the way closing it does: the
// keyboard backends see the signal when they wait and end the input, so the
// program ends through its own exit path.
namespace platform {

// `wake`, when given, is run from the signal handler to wake a backend that
// sleeps; it must be safe there.
void catchStopSignals(void (*wake)() = nullptr);
// The signal that asked the program to end, or 0.
int stopSignal();

}  // namespace platform
