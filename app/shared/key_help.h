#pragma once
// What each key does, in the words of --help and of the window's key card.
#include <span>
#include <string>
#include <string_view>

namespace shared {

struct KeyHelp {
    std::string_view keys;  // UTF-8
    std::string_view what;  // UTF-8; a line feed starts a further line
};

extern const std::span<const KeyHelp> mainLoopKeys;
extern const std::span<const KeyHelp> propertyKeys;
extern const std::span<const KeyHelp> windowKeys;
// What the mouse does in the window, as lines of text after the heading "The mouse".
extern const std::span<const std::string_view> mouseHelp;

// The keys as --help lists them: indented, descriptions in one column.
std::string helpTable(std::span<const KeyHelp> keys);

}  // namespace shared
