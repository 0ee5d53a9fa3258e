#pragma once
#include <string>

namespace core {

void toggleFillMode();                       // "R"
void pressBoxTool(const std::string& key);   // "r", "l", "p", "d"

}  // namespace core
