#pragma once
#include <optional>
#include <string>

namespace core {

void toggleFillMode();                       // "R"
void pressBoxTool(const std::string& key);   // "r", "l", "p", "d"
// The key of the tool that makes boxes of this kind; empty when none does.
std::string boxToolKey(float kind);
// The colour the tool of this key draws its box in now; none for a key that is no box tool.
std::optional<float> boxToolColour(const std::string& key);

}  // namespace core
