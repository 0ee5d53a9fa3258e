#pragma once
// What a script writer most likely meant by a word that is no key name.
#include <span>
#include <string>
#include <string_view>

namespace headless {

// A hint for after "unknown key 'NAME'", with its leading blank and
// parentheses; empty when there is nothing useful to say. `names` are the
// named keys of scripts.
std::string keySuggestion(std::string_view name, std::span<const std::string_view> names);

}  // namespace headless
