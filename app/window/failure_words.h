#pragma once
#include <string_view>

namespace window {

// An error number's meaning in words, for the strip.
std::string_view failureWords(int number);

}  // namespace window
