#include "app/shared/key_help.h"

#include <array>

namespace shared {

namespace {

// Lines of a description stay within 28 characters, the width the key card gives them.
constexpr std::array<KeyHelp, 13> mainLoop{{
    {"arrows", "move the cursor 10 pixels"},
    {"r l p d", "box of kind 1 2 3 5: press\nat one corner, then at the\nother (p d: then at the\nextra point)"},
    {"R", "draw new boxes as outlines\nor filled"},
    {"c 0 \xc3\x9f j", "point of kind 1 2 3 4"},
    {"+ -", "next or previous colour"},
    {"Enter", "plot a pixel (not saved)"},
    {"#", "draw the level again"},
    {"n", "new, empty level"},
    {"e", "property editor"},
    {"s o", "save or open a level: asks\nfor its number (Esc cancels)"},
    {"Esc", "quit without saving (a\nrecovery copy keeps it)"},
    {"Ctrl+Z", "undo the last change to the\nlevel or the page"},
    {"Ctrl+Y", "redo it (also Ctrl+Shift+Z)"},
}};

constexpr std::array<KeyHelp, 7> property{{
    {"PgUp PgDn", "next or previous object"},
    {"Left Right", "previous or next field"},
    {"0-9", "append a digit"},
    {"Backspace", "drop the last character"},
    {"Delete", "delete the object"},
    {"o", "boxes or points"},
    {"Esc", "back to the main loop"},
}};

constexpr std::array<KeyHelp, 8> window{{
    {"F1", "this key card"},
    {"F2", "the level as it is saved,\nuntil the next key"},
    {"F3", "lines to extra points on\nor off"},
    {"F11", "full screen on or off"},
    {"Alt+Enter", "full screen on or off"},
    {"F12", "types \xc3\x9f"},
    {"click", "move the cursor there"},
    {"close", "quit like Esc"},
}};

constexpr std::size_t keyColumn = 15;

}  // namespace

const std::span<const KeyHelp> mainLoopKeys{mainLoop};
const std::span<const KeyHelp> propertyKeys{property};
const std::span<const KeyHelp> windowKeys{window};

std::string helpTable(std::span<const KeyHelp> keys) {
    std::string table;
    for (const KeyHelp& k : keys) {
        std::string line = "  " + std::string(k.keys);
        // ß takes two bytes but one column.
        std::size_t shown = line.size() - static_cast<std::size_t>(line.find("\xc3\x9f") != std::string::npos);
        line += std::string(shown < keyColumn ? keyColumn - shown : 1, ' ');
        for (char c : k.what) line += c == '\n' ? "\n" + std::string(keyColumn, ' ') : std::string(1, c);
        table += line + '\n';
    }
    return table;
}

}  // namespace shared
