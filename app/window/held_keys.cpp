#include "app/window/held_keys.h"

#include "app/window/frame.h"
#include "core/activity.h"
#include "core/modified.h"
#include "model/model.h"
#include "platform/keyboard.h"

namespace window {

namespace {

// Esc and the close button both quit, so either answers a question of the other.
enum class Held { none, quit, newLevel, open };
Held held = Held::none;
int passed = 0;

Held leavingBy(const std::string& key) {
    if (key == platform::key::escape) return Held::quit;
    if (key == "n") return Held::newLevel;
    if (key == "o") return Held::open;
    return Held::none;
}

bool workWouldBeLeft() {
    // Before editing starts (cursorStep is set then) there is no level to leave.
    return !view.plain && model::editor.cursorStep != 0 && core::keyTaker == core::KeyTaker::mainLoop &&
           core::levelModified();
}

std::optional<std::string> pass(const std::string& key) {
    // Keys of the recovery list come before editing and are not counted.
    if (model::editor.cursorStep != 0) ++passed;
    return key;
}

}  // namespace

std::optional<std::string> passOrHold(const std::string& key) {
    if (held != Held::none) {
        const Held asked = held;
        held = Held::none;
        if (leavingBy(key) == asked || key == "s") return pass(key);
        return std::nullopt;
    }
    const Held leaving = leavingBy(key);
    if (leaving != Held::none && workWouldBeLeft()) {
        held = leaving;
        return std::nullopt;
    }
    return pass(key);
}

bool endHeldQuestion() {
    const bool asked = held != Held::none;
    held = Held::none;
    return asked;
}

bool closeOrHold() {
    if (held == Held::quit || !workWouldBeLeft()) return true;
    held = Held::quit;
    return false;
}

std::string heldQuestion(const std::string& level) {
    const char* again = held == Held::quit       ? "Esc or closing again quits"
                        : held == Held::newLevel ? "n again starts a new level"
                        : held == Held::open     ? "o again opens another level"
                                                 : nullptr;
    if (!again) return "";
    return level + " has changes not saved: " + again +
           " (your work is kept for vexoedit --recover), s saves, any other key goes back";
}

int keysPassed() { return passed; }

}  // namespace window
