#pragma once
// The names of keys in key scripts, both ways: the headless runner reads
// them, the window's key log writes them.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shared {

struct NamedKey {
    std::string_view name;
    std::string key;  // as the editor reads it
};

extern const std::span<const NamedKey> namedKeys;

// The key as one script token: its name, or the character quoted; none for
// a key that no script can type.
std::optional<std::string> scriptTokenOf(const std::string& key);

}  // namespace shared
