#pragma once
#include <string>

namespace core {

void placePoint(const std::string& key);     // "c", "0", the sharp s, "j"

}  // namespace core
