#pragma once
// Code page 437, the character set of every text in the editor.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t cp437ToCodepoint(unsigned char c);
std::optional<unsigned char> cp437FromCodepoint(char32_t u);
std::string cp437ToUtf8(std::string_view s);
// Characters without a code page 437 code are dropped.
std::string utf8ToCp437(std::string_view s);

}  // namespace platform
