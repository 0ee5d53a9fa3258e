#pragma once
#include <string>

namespace propedit {

// Acts on one key of the editor; keys it does not know change nothing.
void handleKey(const std::string& key);
// What a key can change that the panel shows.
enum class Reach {
    currentField,  // which field is current: Left, Right
    currentValue,  // at most the current field's value of the selected object: digits, Backspace
    anything,
};
Reach reachOf(const std::string& key);
// Escape: the editor ends after the key's pass.
bool endsEditor(const std::string& key);

}  // namespace propedit
