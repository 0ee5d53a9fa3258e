#include "app/window/window_keyboard.h"

#include <SDL.h>

#include <deque>

#include "app/window/display.h"
#include "app/window/key_map.h"
#include "platform/cp437.h"
#include "platform/stop_signals.h"

namespace window {

namespace {

// One text input event may carry several characters.
std::deque<std::string> pending;

void handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        throw platform::InputEnded{};
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) presentAll();
        break;
    case SDL_KEYDOWN:
        if (togglesFullScreen(e.key.keysym)) {
            if (!e.key.repeat) toggleFullScreen();
        } else if (auto key = keyOfPress(e.key.keysym)) {
            pending.push_back(*key);
        }
        break;
    case SDL_TEXTINPUT:
        for (char c : platform::utf8ToCp437(e.text.text)) pending.emplace_back(1, c);
        break;
    default:
        break;
    }
}

}  // namespace

void wakeForStop() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

std::string WindowKeyboard::waitKey() {
    showLevelInTitle();
    presentPage();
    bool idled = false;
    while (pending.empty()) {
        if (platform::stopSignal()) throw platform::InputEnded{};
        SDL_Event e;
        if (!idled) {
            // Once per wait, so that a waiting editor uses no time at all.
            if (!SDL_WaitEventTimeout(&e, platform::idleDelayMs)) {
                idled = true;
                platform::doIdleWork();
                continue;
            }
        } else if (!SDL_WaitEvent(&e)) {
            throw platform::InputEnded{};
        }
        handle(e);
    }
    std::string key = std::move(pending.front());
    pending.pop_front();
    return key;
}

}  // namespace window
