#pragma once
// What the window's title says.
#include <string>

namespace window {

// The level being edited, a "*" while it is modified, and the notice of left
// work; empty before editing starts, when there is no level to name.
std::string windowTitle();

}  // namespace window
