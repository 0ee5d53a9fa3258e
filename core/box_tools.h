#pragma once
#include <string>

namespace core {

void toggleFillMode();                       // "R"
void pressBoxTool(const std::string& key);   // "r", "l", "p", "d"
// The key of the tool that makes boxes of this kind; empty when none does.
std::string boxToolKey(float kind);

}  // namespace core
