#include "app/window/window_keyboard.h"

#include <SDL.h>

#include <deque>

#include "app/window/click_keys.h"
#include "app/window/display.h"
#include "app/window/frame.h"
#include "app/window/held_keys.h"
#include "app/window/key_map.h"
#include "core/activity.h"
#include "platform/cp437.h"
#include "platform/page.h"
#include "platform/stop_signals.h"

namespace window {

namespace {

// One text input event may carry several characters, one click several arrows.
std::deque<std::string> pending;

void setCard(bool up) {
    view.cardUp = up;
    presentPage();
}

// What the window answers itself, the editor running or ended: repaints and
// full screen. True when e was one of these.
bool windowOwn(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) presentAll();
        return true;
    }
    if (e.type == SDL_KEYDOWN && togglesFullScreen(e.key.keysym)) {
        if (!e.key.repeat) toggleFullScreen();
        return true;
    }
    return false;
}

// While the card is up no key reaches the editor; F1 or Esc takes it down.
void handleKey(const SDL_Keysym& k, bool repeat) {
    if (!view.plain && k.sym == SDLK_F1) {
        if (!repeat) setCard(!view.cardUp);
    } else if (view.cardUp) {
        if (k.sym == SDLK_ESCAPE) setCard(false);
    } else if (!view.plain && k.sym == SDLK_F3) {
        if (!repeat) {
            view.extraPointLines = !view.extraPointLines;
            presentPage();
        }
    } else if (auto key = keyOfPress(k)) {
        pending.push_back(*key);
    }
}

void handleClick(const SDL_MouseButtonEvent& b) {
    if (b.button != SDL_BUTTON_LEFT || view.cardUp || core::keyTaker != core::KeyTaker::mainLoop) return;
    auto at = framePointAt(b.x, b.y);
    if (!at || at->second >= platform::pageHeight) return;
    for (std::string& key : arrowsToward(at->first, at->second)) pending.push_back(std::move(key));
}

void handle(const SDL_Event& e) {
    if (windowOwn(e)) return;
    switch (e.type) {
    case SDL_QUIT:
        if (closeOrHold()) throw platform::InputEnded{};
        presentPage();
        break;
    case SDL_KEYDOWN:
        handleKey(e.key.keysym, e.key.repeat != 0);
        break;
    case SDL_TEXTINPUT:
        if (!view.cardUp)
            for (char c : platform::utf8ToCp437(e.text.text)) pending.emplace_back(1, c);
        break;
    case SDL_MOUSEBUTTONDOWN:
        handleClick(e.button);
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
    for (;;) {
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
        if (auto passed = passOrHold(key)) return *passed;
        presentPage();  // the question shows, or goes
    }
}

void showUntilKeyOrClose() {
    view.ended = true;
    view.cardUp = false;
    pending.clear();
    // Keys typed ahead before the message showed must not close it unread.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    presentPage();
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT || platform::stopSignal()) return;
        if (!windowOwn(e) && e.type == SDL_KEYDOWN) return;
    }
}

}  // namespace window
