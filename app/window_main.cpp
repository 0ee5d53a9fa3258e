// vexoedit: the editor in a window.
#include <cstring>
#include <iostream>
#include <string>

#include "app/window/display.h"
#include "app/window/window_keyboard.h"
#include "core/guarded_main.h"
#include "core/startup.h"
#include "platform/stop_signals.h"

namespace {

constexpr const char* usage =
    "usage: vexoedit [--recover | --help | --version]\n"
    "\n"
    "Edits the levels of the game Vexo. config.dat in the current directory\n"
    "names the game's install directory; level 999 is opened at start.\n"
    "Nothing is saved unless you press s, but unsaved work is kept in a\n"
    "recovery copy when the editor ends or waits; --recover starts with the\n"
    "newest copy for this install directory instead of level 999. To run\n"
    "without a display, use vexoedit-headless.\n"
    "\n"
    "Keys:\n"
    "  arrows         move the cursor by 10 pixels\n"
    "  r l p d        box tools, kinds 1 2 3 5: press at one corner, then at\n"
    "                 the other (p and d: then at the extra point)\n"
    "  R              draw new boxes as outlines or filled\n"
    "  c 0 \xc3\x9f j        point tools, kinds 1 2 3 4 (F12 types \xc3\x9f)\n"
    "  + -            next or previous drawing colour\n"
    "  Enter          plot a pixel in the drawing colour\n"
    "  #              draw the level again\n"
    "  n              new, empty level\n"
    "  e              property editor\n"
    "  s  o           save or open a level: asks for its number (Esc cancels)\n"
    "  Esc            quit without saving (a recovery copy keeps the work)\n"
    "  Ctrl+Z         undo the last change to the level or the page\n"
    "  Ctrl+Y         redo it (also Ctrl+Shift+Z); Z and Y as the layout\n"
    "                 labels them\n"
    "\n"
    "Property editor:\n"
    "  PgUp PgDn      next or previous object\n"
    "  Left Right     previous or next field\n"
    "  0-9 Backspace  change the value of the field\n"
    "  Delete         delete the object\n"
    "  o              switch between boxes and points\n"
    "  Esc            back to the keys above\n"
    "\n"
    "Window:\n"
    "  F11, Alt+Enter full screen on or off\n"
    "  F12            types \xc3\x9f\n"
    "  closing it     quits like Esc\n";

int run(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << usage;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "vexoedit " VEXO_VERSION "\n";
        return 0;
    }
    const bool recover = argc == 2 && std::strcmp(argv[1], "--recover") == 0;
    if (argc != 1 && !recover) {
        std::cerr << usage;
        return 2;
    }
    // Before the display, so that its library leaves these signals to us.
    platform::catchStopSignals(window::wakeForStop);
    std::string why = window::openDisplay();
    if (!why.empty()) {
        std::cerr << "vexoedit: cannot open a window (" << why << "); to run without a display, use vexoedit-headless\n";
        return 1;
    }
    window::WindowKeyboard keyboard;
    platform::useKeyboard(keyboard);
    int status = core::runEditor(recover, "vexoedit --recover");
    window::closeDisplay();
    return platform::stopSignal() ? 128 + platform::stopSignal() : status;
}

}  // namespace

int main(int argc, char** argv) {
    return core::runGuarded("vexoedit", [&] { return run(argc, argv); });
}
