#pragma once
#include <string>

namespace core {

void placePoint(const std::string& key);     // "c", "0", the sharp s, "j"
// The key of the tool that places points of this kind; empty when none does.
std::string pointToolKey(float kind);

}  // namespace core
