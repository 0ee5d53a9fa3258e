#pragma once
// UTF-8 inside the editor, UTF-16 to Windows.
#include <string>

namespace platform {

std::wstring wideOf(const std::string& utf8);
std::string utf8Of(const std::wstring& wide);

}  // namespace platform
