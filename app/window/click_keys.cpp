/*
 * Turns a page pixel into arrow key presses, or into the position those presses lead to. Both take
 * their step counts from the same helpers, which read the cursor and its step in model::editor, so
 * they agree only while that state stays the same. The cursor itself is not moved here.
 */
#include "app/window/click_keys.h"

#include <cmath>

#include "model/model.h"
#include "platform/keyboard.h"
#include "platform/page.h"

namespace window {

namespace {

// Steps from `from` towards `to` that end on the page's range [0, length).
int stepsToward(float from, int to, float step, int length) {
    // Written as a negation so that a NaN step is refused too.
    if (!(step > 0 && step < length) || !std::isfinite(from)) return 0;
    // From 600 towards 639 in steps of 50, 0.78 rounds to 1, but 650 is off a length of 640, so
    // the result goes back to 0.
    auto steps = static_cast<int>(std::lround((to - from) / step));
    while (from + steps * step >= length) --steps;
    while (from + steps * step < 0) ++steps;
    return steps;
}

void append(std::vector<std::string>& keys, int steps, const std::string& forward, const std::string& backward) {
    // The sign picks the key: -3 adds the backward key three times, 0 adds nothing.
    for (int i = 0; i < std::abs(steps); ++i) keys.push_back(steps > 0 ? forward : backward);
}

int stepsX(int x) { return stepsToward(model::editor.cursorX, x, model::editor.cursorStep, platform::pageWidth); }
int stepsY(int y) { return stepsToward(model::editor.cursorY, y, model::editor.cursorStep, platform::pageHeight); }

}  // namespace

std::vector<std::string> arrowsToward(int x, int y) {
    std::vector<std::string> keys;
    append(keys, stepsX(x), platform::key::right, platform::key::left);
    append(keys, stepsY(y), platform::key::down, platform::key::up);
    return keys;
}

std::pair<float, float> cursorPositionNear(int x, int y) {
    const float step = model::editor.cursorStep;
    // Step by step, as the arrows add up, so the sum is the same float.
    float cx = model::editor.cursorX, cy = model::editor.cursorY;
    for (int i = 0, n = stepsX(x); i < std::abs(n); ++i) cx = cx + (n > 0 ? step : -step);
    for (int i = 0, n = stepsY(y); i < std::abs(n); ++i) cy = cy + (n > 0 ? step : -step);
    return {cx, cy};
}

}  // namespace window
