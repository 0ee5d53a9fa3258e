#pragma once
// Level files are named by joining the install path and "level<N>.dat"
// without a separator, as the game does; a path without its final separator
// names files beside the directory meant.
#include <optional>
#include <string>

namespace core {

// What a user should know of installPath, when it does not end with a
// separator: the level file name it gives for levelNum.
std::optional<std::string> installPathWarning();

}  // namespace core
