#pragma once
// Whether the level holds work that no level file has: the bytes a save would
// write now against those of the last save, or of a save right after the last
// load or "n".
#include <string>

namespace core {

// What a save would write now; the tables stay as they are. Valid until the
// next call.
const std::string& levelBytesNow();
bool levelModified();
// The same, the bytes made afresh: the reference the kept answer is checked against.
bool levelModifiedWhole();

// After a load, "n" or a save: the level as it is now is on disk.
void markUnmodified();
// After taking up a recovery copy: modified until it is saved.
void markModified();

// Forgets the bytes of the last save, as at program start.
void resetModified();

}  // namespace core
