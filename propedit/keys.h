#pragma once
#include <string>

namespace propedit {

// Acts on one key of the editor; keys it does not know change nothing.
void handleKey(const std::string& key);

}  // namespace propedit
