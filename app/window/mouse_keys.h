#pragma once
// The mouse as the editor's own keys: a click on the page hands the arrow
// keys that take the cursor there and then the chosen tool's key, a drag
// places a box corner to corner, a right click opens the property editor on
// the object under the pointer. The keys are worked out when the editor waits
// for the next one, so from the state they will act on.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace window {

struct MouseKeys {
    std::vector<std::string> keys;
    std::string note;    // how they came about, for the key log
    bool shows = false;  // the frame shows something else even without keys
};

enum class Button { left, right, other };

// Positions are window pixels.
MouseKeys buttonPressed(Button b, int x, int y);
MouseKeys buttonReleased(Button b, int x, int y);
// notches > 0: turned away from the user.
MouseKeys wheelTurned(int notches);
// True when the frame shows something else now.
bool pointerMoved(int x, int y);
bool pointerLeft();

// What the strip says of what is under the pointer, if anything.
std::optional<std::string> hoverText();
// While a box is being dragged: the cursor position its second corner would take.
std::optional<std::pair<float, float>> dragCorner();

}  // namespace window
