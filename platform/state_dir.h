#pragma once
// The user's directories for vexoedit: state in $XDG_STATE_HOME/vexoedit/
// (or ~/.local/state/vexoedit/), settings in $XDG_CONFIG_HOME/vexoedit/ (or
// ~/.config/vexoedit/).
#include <string>

namespace platform {

// The state directory (made, private to the user, when missing), ending in
// '/'; `sub` names a directory inside it. Raises Failure when it cannot be had.
std::string stateDirectory(const std::string& sub = "");

// The settings directory, ending in '/', as it is named: empty when neither
// variable names a place. Nothing is made.
std::string configDirectoryName();
// The same, made (private to the user) when missing; raises Failure when it
// cannot be had.
std::string configDirectory();

}  // namespace platform
