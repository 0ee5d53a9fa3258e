#include "app/window/click_keys.h"

#include <cmath>

#include "model/model.h"
#include "platform/keyboard.h"
#include "platform/page.h"

namespace window {

namespace {

// Steps from `from` towards `to` that end on the page's range [0, length).
int stepsToward(float from, int to, float step, int length) {
    if (!(step > 0 && step < length) || !std::isfinite(from)) return 0;
    auto steps = static_cast<int>(std::lround((to - from) / step));
    while (from + steps * step >= length) --steps;
    while (from + steps * step < 0) ++steps;
    return steps;
}

void append(std::vector<std::string>& keys, int steps, const std::string& forward, const std::string& backward) {
    for (int i = 0; i < std::abs(steps); ++i) keys.push_back(steps > 0 ? forward : backward);
}

}  // namespace

std::vector<std::string> arrowsToward(int x, int y) {
    using namespace model;
    std::vector<std::string> keys;
    append(keys, stepsToward(editor.cursorX, x, editor.cursorStep, platform::pageWidth), platform::key::right, platform::key::left);
    append(keys, stepsToward(editor.cursorY, y, editor.cursorStep, platform::pageHeight), platform::key::down, platform::key::up);
    return keys;
}

}  // namespace window
