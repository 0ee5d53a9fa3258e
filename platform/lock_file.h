#pragma once
// Lock files: a run holds its lock for as long as it lives, and the system
// lets go of it when the run ends, however it ends.
#include <string>

namespace platform {

// Makes the lock file at path and holds it: its descriptor, or -1 when the
// name is taken or another run holds it. Raises Failure when no file can be
// made there.
int takeNewLock(const std::string& path);
// True when a live run holds the lock file at path.
bool lockHeld(const std::string& path);
// Lets go of a lock taken by takeNewLock.
void dropLock(int lock);

}  // namespace platform
