#pragma once
#include <optional>
#include <string_view>

namespace shared {

// What an error number the editor raises means, in words; none for others.
std::optional<std::string_view> failureWords(int number);

}  // namespace shared
