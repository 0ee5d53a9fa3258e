#pragma once
// Whether this run may keep recovery copies and backups in the state
// directory: only while it is the user's own. Otherwise they are off for the
// run, and why is said once.
#include <optional>
#include <string>

namespace core {

// Decides for the run; gives the words that say why they are off, if they
// are, without a program's name.
std::optional<std::string> checkStateDirectory();

bool stateDirectoryUsable();

}  // namespace core
