#include "app/window/mouse_keys.h"

#include <cmath>

#include "app/window/click_keys.h"
#include "app/window/display.h"
#include "app/window/frame.h"
#include "app/window/mouse_tools.h"
#include "app/window/object_at.h"
#include "core/activity.h"
#include "core/box_tools.h"
#include "model/model.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/page.h"

namespace window {

namespace {

using model::Table;

struct Pointer {
    std::optional<std::pair<int, int>> at;  // frame pixel, while over the window
    // The key of a box tool whose first corner was pressed, while the button is held.
    std::string dragKey;
};

Pointer pointer;

bool onPage(int x, int y) { return x >= 0 && x < platform::pageWidth && y >= 0 && y < platform::pageHeight; }

std::string where(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string toolName(const MouseTool& t) { return t.key.empty() ? "move" : platform::cp437ToUtf8(t.key); }

std::string nameOf(ObjectRef o) { return (o.table == Table::boxes ? "box " : "point ") + std::to_string(o.number); }

// Presses of PgUp (up the numbers) or PgDn that take the selection from one
// number to another, wrapping round the count, whichever is fewer.
void appendSteps(std::vector<std::string>& keys, int from, int to, int count) {
    if (count < 1) return;
    const int up = ((to - from) % count + count) % count, down = count - up;
    if (up <= down)
        keys.insert(keys.end(), static_cast<std::size_t>(up), platform::key::pgUp);
    else
        keys.insert(keys.end(), static_cast<std::size_t>(down), platform::key::pgDn);
}

int asNumber(float v) { return std::isfinite(v) ? static_cast<int>(v) : 0; }

// The keys that make o the property editor's selection, opening it first
// when it is not running: there it starts on the last box, or on the last
// point when there are no boxes.
std::vector<std::string> selectionKeys(ObjectRef o) {
    using model::editor;
    using model::level;
    std::vector<std::string> keys;
    const bool running = core::keyTaker == core::KeyTaker::propertyEditor;
    Table current = running ? editor.editTable : level.boxCount == 0 ? Table::points : Table::boxes;
    float box = running ? editor.selBox : level.boxCount, point = running ? editor.selPoint : level.pointCount;
    if (!running) keys.push_back("e");
    if (o.table != current) keys.push_back("o");
    const bool boxes = o.table == Table::boxes;
    appendSteps(keys, asNumber(boxes ? box : point), o.number, asNumber(boxes ? level.boxCount : level.pointCount));
    return keys;
}

MouseKeys select(int x, int y, const char* button) {
    auto o = objectAt(x, y);
    if (!o) return {};
    MouseKeys m{selectionKeys(*o), std::string(button) + " click at " + where(x, y) + " on " + nameOf(*o)};
    if (m.keys.empty()) m.note.clear();
    return m;
}

// The key a box tool's press hands the editor: the second or first corner
// with the tool's key; the extra point of a box waiting for it with that box's
// own key, whichever box tool is chosen.
std::string boxPressKey(const MouseTool& t) {
    using model::level;
    if (model::editor.clickPhase == 2) {
        std::string own = core::boxToolKey(model::get(level.boxes.kind, model::slotOf(level.boxCount)));
        if (!own.empty()) return own;
    }
    return t.key;
}

MouseKeys place(int x, int y) {
    const MouseTool& t = mouseTool();
    MouseKeys m{arrowsToward(x, y), "left press at " + where(x, y) + " with tool " + toolName(t)};
    if (t.key.empty()) {
        if (m.keys.empty()) m.note.clear();
        return m;
    }
    if (isBoxTool(t)) {
        if (model::editor.clickPhase == 0) pointer.dragKey = t.key;
        m.keys.push_back(boxPressKey(t));
    } else {
        m.keys.push_back(t.key);
    }
    return m;
}

// Not before editing starts (cursorStep is set then), as when a list of
// recovery copies is up.
bool editorTakesClicks() {
    return model::editor.cursorStep != 0 && !view.ended && !view.cardUp && core::keyTaker != core::KeyTaker::question;
}

}  // namespace

MouseKeys buttonPressed(Button b, int x, int y) {
    pointerMoved(x, y);
    if (!pointer.at || !editorTakesClicks()) return {};
    auto [fx, fy] = *pointer.at;
    const bool mainLoop = core::keyTaker == core::KeyTaker::mainLoop;
    if (view.plain) {
        if (b != Button::left || !mainLoop || !onPage(fx, fy)) return {};
        return {arrowsToward(fx, fy), "left click at " + where(fx, fy)};
    }
    if (b == Button::left) {
        if (auto tool = toolAt(fx, fy)) {
            chosenTool = *tool;
            return {{}, "", true};
        }
    }
    if (!onPage(fx, fy) || b == Button::other) return {};
    if (!mainLoop) return select(fx, fy, b == Button::left ? "left" : "right");
    if (b == Button::right) return select(fx, fy, "right");
    return place(fx, fy);
}

MouseKeys buttonReleased(Button b, int x, int y) {
    if (b != Button::left || pointer.dragKey.empty()) return {};
    const std::string key = std::move(pointer.dragKey);
    pointer.dragKey.clear();
    // What the press began is finished only where it began: in the main loop,
    // its first corner placed.
    if (!editorTakesClicks() || core::keyTaker != core::KeyTaker::mainLoop || model::editor.clickPhase != 1) return {};
    auto [fx, fy] = framePointOf(x, y);
    MouseKeys m{arrowsToward(fx, fy), "left release at " + where(fx, fy)};
    // Released where it was pressed: a click, the first corner alone.
    if (m.keys.empty()) return {{}, "", true};
    m.keys.push_back(key);
    return m;
}

MouseKeys wheelTurned(int notches) {
    if (view.plain || !pointer.at || !editorTakesClicks() || core::keyTaker != core::KeyTaker::mainLoop) return {};
    auto [fx, fy] = *pointer.at;
    const bool overColour = fx >= (swatchColumn - 1) * 8 && fx < colourFieldEnd * 8 && fy >= platform::pageHeight &&
                            fy < stripTextTop + 8;
    if (!overColour || notches == 0) return {};
    MouseKeys m{{}, "wheel over the colour swatch"};
    m.keys.assign(static_cast<std::size_t>(std::abs(notches)), notches > 0 ? "+" : "-");
    return m;
}

bool pointerMoved(int x, int y) {
    const auto before = std::pair{hoverText(), dragCorner()};
    pointer.at = framePointAt(x, y);
    return std::pair{hoverText(), dragCorner()} != before;
}

bool pointerLeft() {
    const auto before = hoverText();
    pointer.at.reset();
    return hoverText() != before;
}

std::optional<std::string> hoverText() {
    if (view.plain || view.ended || view.cardUp || !pointer.at || model::editor.cursorStep == 0) return std::nullopt;
    auto [fx, fy] = *pointer.at;
    if (auto tool = toolAt(fx, fy)) {
        const MouseTool& t = mouseTools[*tool];
        return "tool " + toolName(t) + ": " + std::string(t.about);
    }
    if (!onPage(fx, fy)) return std::nullopt;
    if (auto o = objectAt(fx, fy)) return describeObject(*o);
    return std::nullopt;
}

std::optional<std::pair<float, float>> dragCorner() {
    if (pointer.dragKey.empty() || !pointer.at || model::editor.clickPhase != 1) return std::nullopt;
    return cursorPositionNear(pointer.at->first, pointer.at->second);
}

}  // namespace window
