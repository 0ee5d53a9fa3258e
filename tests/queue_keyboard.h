#pragma once
// Keys handed to the editor in-process, one by one; running out ends the
// input as the end of a key script does.
#include <deque>
#include <string>

#include "platform/keyboard.h"

namespace vt {

struct QueueKeyboard : platform::Keyboard {
    std::deque<std::string> keys;
    std::string waitKey() override {
        if (keys.empty()) throw platform::InputEnded{};
        std::string k = keys.front();
        keys.pop_front();
        return k;
    }
};

}  // namespace vt
