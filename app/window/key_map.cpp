#include "app/window/key_map.h"

#include <array>

#include "platform/keyboard.h"

namespace window {

namespace {

struct Extended {
    SDL_Keycode sym;
    char scan;
};

constexpr std::array<Extended, 10> extendedKeys{{
    {SDLK_UP, 'H'}, {SDLK_DOWN, 'P'}, {SDLK_LEFT, 'K'}, {SDLK_RIGHT, 'M'}, {SDLK_PAGEUP, 'I'},
    {SDLK_PAGEDOWN, 'Q'}, {SDLK_DELETE, 'S'}, {SDLK_HOME, 'G'}, {SDLK_END, 'O'}, {SDLK_INSERT, 'R'},
}};

// Keypad keys by position, whatever the layout calls them.
struct Keypad {
    SDL_Scancode code;
    char scan;
};

constexpr std::array<Keypad, 10> keypadKeys{{
    {SDL_SCANCODE_KP_8, 'H'}, {SDL_SCANCODE_KP_2, 'P'}, {SDL_SCANCODE_KP_4, 'K'}, {SDL_SCANCODE_KP_6, 'M'},
    {SDL_SCANCODE_KP_9, 'I'}, {SDL_SCANCODE_KP_3, 'Q'}, {SDL_SCANCODE_KP_PERIOD, 'S'}, {SDL_SCANCODE_KP_7, 'G'},
    {SDL_SCANCODE_KP_1, 'O'}, {SDL_SCANCODE_KP_0, 'R'},
}};

struct Plain {
    SDL_Keycode sym;
    char code;
};

// F12 types the sharp s, point tool kind 3, which many keyboards lack.
constexpr std::array<Plain, 5> plainKeys{{
    {SDLK_RETURN, '\r'}, {SDLK_KP_ENTER, '\r'}, {SDLK_BACKSPACE, '\b'}, {SDLK_ESCAPE, '\x1b'}, {SDLK_F12, '\xe1'},
}};

// Undo and redo go by the key's label in the layout (its keycode, not its
// place), so Z and Y are where the keyboard says they are.
struct Chord {
    SDL_Keycode sym;
    bool shift;
    const std::string* key;
};

const std::array<Chord, 3> ctrlChords{{
    {SDLK_z, false, &platform::key::undo},
    {SDLK_z, true, &platform::key::redo},
    {SDLK_y, false, &platform::key::redo},
}};

bool isEnter(const SDL_Keysym& k) { return k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER; }

}  // namespace

std::optional<std::string> keyOfPress(const SDL_Keysym& k) {
    for (const auto& e : extendedKeys)
        if (k.sym == e.sym) return std::string{'\0', e.scan};
    if ((k.mod & KMOD_NUM) == 0)
        for (const auto& e : keypadKeys)
            if (k.scancode == e.code) return std::string{'\0', e.scan};
    if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) return platform::key::function(static_cast<int>(k.sym - SDLK_F1) + 1);
    // AltGr arrives as Ctrl+Alt on some systems: that is typing, not a chord.
    if ((k.mod & KMOD_CTRL) != 0 && (k.mod & (KMOD_ALT | KMOD_GUI)) == 0)
        for (const auto& c : ctrlChords)
            if (k.sym == c.sym && ((k.mod & KMOD_SHIFT) != 0) == c.shift) return *c.key;
    for (const auto& p : plainKeys)
        if (k.sym == p.sym) return std::string(1, p.code);
    return std::nullopt;
}

bool togglesFullScreen(const SDL_Keysym& k) {
    return k.sym == SDLK_F11 || (isEnter(k) && (k.mod & KMOD_ALT) != 0);
}

}  // namespace window
