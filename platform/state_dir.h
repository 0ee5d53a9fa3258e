#pragma once
// The user's state directory for vexoedit: $XDG_STATE_HOME/vexoedit/, or
// ~/.local/state/vexoedit/ when that is not set.
#include <string>

namespace platform {

// The directory (made, private to the user, when missing), ending in '/';
// `sub` names a directory inside it. Raises Failure when it cannot be had.
std::string stateDirectory(const std::string& sub = "");

}  // namespace platform
