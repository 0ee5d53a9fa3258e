#pragma once
// The one stderr line that follows the error handler's own lines when a
// file task failed: which program, what it tried, the whole path and why.
#include <string>

#include "core/activity.h"

namespace shared {

// "vexoedit: could not save /games/vexo/level42.dat: error 61, disk full"
std::string fileFailureLine(const std::string& program, const core::FileOutcome& failed);

// From now on every failed file task is said so on stderr, after `program`.
void sayFileFailuresAs(const char* program);

}  // namespace shared
