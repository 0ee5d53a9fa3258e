/*
 * Pairs key names with the strings the editor reads, and turns a key back into a script token.
 * namedKeys shows the table to other code; scriptTokenOf searches it by key and falls back to a
 * quoted character.
 */
#include "app/shared/key_names.h"

#include <array>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace shared {

namespace {

namespace key = platform::key;

const std::array<NamedKey, 25> names{{
    {"Up", key::up}, {"Down", key::down}, {"Left", key::left}, {"Right", key::right},
    {"PgUp", key::pgUp}, {"PgDn", key::pgDn}, {"Delete", key::del}, {"Enter", key::enter},
    {"Esc", key::escape}, {"Backspace", key::backspace}, {"Home", key::home}, {"End", key::end},
    {"Insert", key::insert}, {"F1", key::function(1)}, {"F2", key::function(2)}, {"F3", key::function(3)},
    {"F4", key::function(4)}, {"F5", key::function(5)}, {"F6", key::function(6)}, {"F7", key::function(7)},
    {"F8", key::function(8)}, {"F9", key::function(9)}, {"F10", key::function(10)},
    {"Undo", key::undo}, {"Redo", key::redo},
}};

}  // namespace

const std::span<const NamedKey> namedKeys{names};

std::optional<std::string> scriptTokenOf(const std::string& key) {
    for (const NamedKey& n : names)
        if (n.key == key) return std::string(n.name);
    // Without a name, only a single non-zero byte can be quoted; an empty key or an unnamed longer
    // one has no token.
    if (key.size() != 1 || key[0] == '\0') return std::nullopt;
    std::string utf8 = platform::cp437ToUtf8(key);
    // Quote and backslash get a backslash in front, so they do not end or alter the quoted token.
    if (utf8 == "\"" || utf8 == "\\") utf8.insert(0, 1, '\\');
    return "\"" + utf8 + "\"";
}

}  // namespace shared
