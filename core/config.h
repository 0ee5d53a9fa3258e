#pragma once
#include <string>

namespace core {

// The install path: the first text item of config.dat in the current directory.
std::string readInstallPath();

}  // namespace core
