#pragma once
#include <string>

namespace propedit {

// Acts on one key of the editor; keys it does not know change nothing.
void handleKey(const std::string& key);
// Whether the key changes nothing but, at most, the value of the current
// field of the selected object.
bool editsCurrentValue(const std::string& key);

}  // namespace propedit
