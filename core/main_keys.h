#pragma once
// The main loop's own key actions.
#include <string>

namespace core {

// How a key's action ends its pass. cursorOnly: as endOfPass, for a key that
// changes nothing but the cursor and the drawing colour. restored: the editor
// stands as it did at a wait, which the end-of-pass steps must not touch.
enum class PassEnd { endOfPass, cursorOnly, leavePass, endProgram, restored };

PassEnd newLevel(const std::string& key);     // "n"
PassEnd openLevelKey(const std::string& key); // "o"
PassEnd saveLevel(const std::string& key);    // "s"
PassEnd nextColour(const std::string& key);   // "+"
PassEnd prevColour(const std::string& key);   // "-"
PassEnd plotPixel(const std::string& key);    // Enter

}  // namespace core
