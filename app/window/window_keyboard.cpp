#include "app/window/window_keyboard.h"

#include <SDL.h>

#include <deque>

#include "app/shared/key_log.h"
#include "app/window/display.h"
#include "app/window/frame.h"
#include "app/window/held_keys.h"
#include "app/window/key_map.h"
#include "app/window/level_question.h"
#include "app/window/mouse_keys.h"
#include "platform/cp437.h"
#include "platform/stop_signals.h"

namespace window {

namespace {

struct PendingKey {
    std::string key;
    std::string note;  // for the key log: where a key from the mouse came from
    bool endsLine = true;  // in the key log; the keys of one click share a line
};

// One text input event may carry several characters, one click several keys.
// Events are taken only once the editor has taken every key before them, so
// a click's keys are worked out from the state they will act on.
std::deque<PendingKey> pending;

void setCard(bool up) {
    view.cardUp = up;
    presentPage();
}

// What the window answers itself, the editor running or ended: repaints and
// full screen. True when e was one of these.
bool windowOwn(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) presentAll();
        if (e.window.event == SDL_WINDOWEVENT_LEAVE && pointerLeft()) presentPage();
        return true;
    }
    if (e.type == SDL_KEYDOWN && togglesFullScreen(e.key.keysym)) {
        if (!e.key.repeat) toggleFullScreen();
        return true;
    }
    return false;
}

// While the card is up no key reaches the editor; F1 or Esc takes it down.
bool isModifier(SDL_Keycode k) {
    return k == SDLK_LSHIFT || k == SDLK_RSHIFT || k == SDLK_LCTRL || k == SDLK_RCTRL || k == SDLK_LALT ||
           k == SDLK_RALT || k == SDLK_LGUI || k == SDLK_RGUI || k == SDLK_MODE || k == SDLK_CAPSLOCK || k == SDLK_NUMLOCKCLEAR;
}

void setFileView(bool up) {
    view.fileView = up;
    presentPage();
}

void handleKey(const SDL_Keysym& k, bool repeat) {
    // The file view lasts until the next key, which then acts as usual; F2 or Esc only close it.
    if (view.fileView && !view.cardUp && k.sym != SDLK_F1 && !isModifier(k.sym)) {
        setFileView(false);
        if (k.sym == SDLK_F2 || k.sym == SDLK_ESCAPE) return;
    } else if (!view.plain && !view.cardUp && k.sym == SDLK_F2) {
        if (!repeat) setFileView(true);
        return;
    }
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
        pending.push_back({*key, "", true});
    }
}

void hand(MouseKeys m) {
    for (std::size_t i = 0; i < m.keys.size(); ++i)
        pending.push_back({std::move(m.keys[i]), i == 0 ? m.note : "", i + 1 == m.keys.size()});
    if (m.keys.empty() && m.shows) presentPage();
}

Button buttonOf(const SDL_MouseButtonEvent& b) {
    return b.button == SDL_BUTTON_LEFT ? Button::left : b.button == SDL_BUTTON_RIGHT ? Button::right : Button::other;
}

// While the card or a question is up a click only takes it down.
void handlePress(const SDL_MouseButtonEvent& b) {
    if (view.cardUp)
        setCard(false);
    else if (endHeldQuestion())
        presentPage();
    else
        hand(buttonPressed(buttonOf(b), b.x, b.y));
}

int notchesOf(const SDL_MouseWheelEvent& w) { return w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y; }

void handle(const SDL_Event& e) {
    if (e.type == levelQuestionEvent()) {
        presentPage();
        return;
    }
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
            for (char c : platform::utf8ToCp437(e.text.text)) pending.push_back({std::string(1, c), "", true});
        break;
    case SDL_MOUSEBUTTONDOWN:
        handlePress(e.button);
        break;
    case SDL_MOUSEBUTTONUP:
        hand(buttonReleased(buttonOf(e.button), e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (pointerMoved(e.motion.x, e.motion.y)) presentPage();
        break;
    case SDL_MOUSEWHEEL:
        hand(wheelTurned(notchesOf(e.wheel)));
        break;
    default:
        break;
    }
}

// Wakes the waiting keyboard from the signals' thread, so it sees the stop signal.
void wakeForStop() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

// The signals wait, held, until the first wait for a key or a close: a
// thread started before the first frame would only delay it.
void catchStopSignalsOnce() {
    static bool caught = false;
    if (caught) return;
    platform::catchStopSignals(wakeForStop);
    caught = true;
}

}  // namespace

std::string WindowKeyboard::waitKey() {
    // The frame first: neither the history's look nor the title is what a
    // key waits to see.
    presentPage();
    platform::doWaitWork();
    catchStopSignalsOnce();
    showLevelInTitle();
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
        PendingKey next = std::move(pending.front());
        pending.pop_front();
        if (auto passed = passOrHold(next.key)) {
            shared::logKey(*passed, next.note, next.endsLine);
            return *passed;
        }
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
    catchStopSignalsOnce();
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT || platform::stopSignal()) return;
        if (!windowOwn(e) && e.type == SDL_KEYDOWN) return;
    }
}

}  // namespace window
