#pragma once
// Changing the current field of the selected object one key at a time.
#include <string>

namespace propedit {

// A digit key appends its digit to the value's text, Backspace drops the
// last character; the object is wiped first so the refresh redraws it.
void appendDigit(const std::string& key);
void dropLastCharacter(const std::string& key);

}  // namespace propedit
