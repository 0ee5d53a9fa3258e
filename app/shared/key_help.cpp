/*
 * Holds the key and mouse help as constant tables and lays key tables out as plain text. The
 * public spans view these arrays directly, so every reader gets the same words. helpTable turns a
 * span of keys into two columns and indents the further lines of a description to match the first.
 */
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

// The count has to match the entries here as in the other tables: one too many would add an empty
// row to the help.
constexpr std::array<KeyHelp, 7> property{{
    {"PgUp PgDn", "next or previous object"},
    {"Left Right", "previous or next field"},
    {"0-9", "append a digit"},
    {"Backspace", "drop the last character"},
    {"Delete", "delete the object"},
    {"o", "boxes or points"},
    {"Esc", "back to the main loop"},
}};

constexpr std::array<KeyHelp, 7> window{{
    {"F1", "this key card"},
    {"F2", "the level as it is saved,\nuntil the next key"},
    {"F3", "lines to extra points on\nor off"},
    {"F11", "full screen on or off"},
    {"Alt+Enter", "full screen on or off"},
    {"F12", "types \xc3\x9f"},
    {"close", "quit like Esc"},
}};

// Lines of at most 74 characters, the width of the key card; the first
// follows its heading.
constexpr std::array<std::string_view, 4> mouse{
    "a left click on the page moves the cursor there, then presses the key of",
    "the tool chosen in the strip's last row (move: none); drag a box from",
    "corner to corner. A right click edits the object under it; in the editor",
    "a left click picks another. The wheel over the colour swatch gives + -.",
};

// Descriptions start after 15 columns. The longest key text, "Left Right", has 10 characters and
// ends at column 12 with its indent, which leaves three blanks.
constexpr std::size_t keyColumn = 15;

}  // namespace

// The spans own nothing; they stay valid because the arrays live as long as the program.
const std::span<const KeyHelp> mainLoopKeys{mainLoop};
const std::span<const KeyHelp> propertyKeys{property};
const std::span<const KeyHelp> windowKeys{window};
const std::span<const std::string_view> mouseHelp{mouse};

std::string helpTable(std::span<const KeyHelp> keys) {
    std::string table;
    for (const KeyHelp& k : keys) {
        std::string line = "  " + std::string(k.keys);
        // ß takes two bytes but one column.
        std::size_t shown = line.size() - static_cast<std::size_t>(line.find("\xc3\x9f") != std::string::npos);
        // The entry "c 0 ß j" is 10 bytes with its indent but 9 columns, so it gets 6 blanks. Key
        // text that reaches the column gets one blank, as the unsigned subtraction would otherwise
        // give 0 or wrap to a huge count.
        line += std::string(shown < keyColumn ? keyColumn - shown : 1, ' ');
        // Each line feed also brings 15 blanks, so a description such as that of "r l p d" stays
        // in its column over all four lines.
        for (char c : k.what) line += c == '\n' ? "\n" + std::string(keyColumn, ' ') : std::string(1, c);
        table += line + '\n';
    }
    return table;
}

}  // namespace shared
