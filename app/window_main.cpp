// vexoedit: the editor in a window.
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>
#include <string>
#include <string_view>

#include "app/shared/file_failure_line.h"
#include "app/shared/key_help.h"
#include "app/shared/key_log.h"
#include "app/shared/shown_token.h"
#include "app/window/display.h"
#include "app/window/frame.h"
#include "app/window/level_question.h"
#include "app/window/mouse_tools.h"
#include "app/window/recovery_list.h"
#include "app/window/window_keyboard.h"
#include "app/window/strip.h"
#include "core/config.h"
#include "core/guarded_main.h"
#include "core/left_work_list.h"
#include "core/startup.h"
#include "platform/keyboard.h"
#include "platform/standard_error.h"
#include "platform/stop_signals.h"

namespace {

std::string mouseLines() {
    std::string lines;
    for (std::string_view line : shared::mouseHelp) lines += "  " + std::string(line) + "\n";
    return lines;
}

void printUsage() {
    platform::writeToStandardOutput(
        "usage: vexoedit [--config FILE] [--plain] [--recover[=ID]] [--keylog FILE] [--help | --version]\n"
                 "       vexoedit --recover=list\n"
                 "\n"
                 "Edits the levels of the game Vexo. config.dat in the current directory\n"
                 "names the game's install directory; level 999 is opened at start.\n"
                 "Started elsewhere, the editor takes the config file it last started with.\n"
                 "Nothing is saved unless you press s, but unsaved work is kept in a\n"
                 "recovery copy when the editor ends or waits. To run without a display,\n"
                 "use vexoedit-headless.\n"
                 "\n"
                 "Below the page a strip shows the level, the cursor position, the drawing\n"
                 "colour, the fill mode, the box being placed, the counts and the last load\n"
                 "or save; over the page a crosshair marks the cursor and crosses the\n"
                 "corners of a box being placed. F1 shows every key on a card.\n"
                 "\n"
                 "  --config FILE  read the install directory from FILE, the game's\n"
                 "               config.dat, and from now on start with it wherever no\n"
                 "               config.dat is\n"
                 "  --plain      show the page alone: no strip, no marks, no key card\n"
                 "  --recover    start with unsaved work of this install directory instead\n"
                 "               of level 999: its recovery copy, or the one chosen from\n"
                 "               the list of them shown when there are several\n"
                 "  --recover=ID          start with the recovery copy ID\n"
                 "  --recover=list        list the recovery copies and end\n"
                 "  --keylog FILE  write every key the editor takes (typed or from the\n"
                 "               mouse) to FILE as a key script, as it goes: where\n"
                 "               config.dat names a copy of the install directory as it\n"
                 "               was, vexoedit-headless FILE replays the session\n"
                 "  --help       this text\n"
                 "  --version    the version\n"
                 "\n"
                 "Keys:\n" +
        shared::helpTable(shared::mainLoopKeys) + "\nProperty editor:\n" + shared::helpTable(shared::propertyKeys) +
        "\nWindow:\n" + shared::helpTable(shared::windowKeys) +
        "\nThe mouse (not with --plain, where a click only moves the cursor):\n" + mouseLines() +
        "\nAfter an error message the window stays until a key is pressed; the exit\n"
        "status is then 1.\n");
}

std::string startTime() {
    std::time_t now = std::time(nullptr);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    return when;
}

std::string currentDirectory() {
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

std::string logHeader(const core::Start& start) {
    const bool configHere = core::configSource == core::ConfigSource::currentDirectory;
    return "replay: vexoedit-headless " + (configHere ? "" : "--config " + core::configFile + " ") +
           (start.recover ? "--recover" + (start.recoverId.empty() ? "" : "=" + start.recoverId) + " " : "") +
           "THIS-FILE where config.dat names a copy of the install directory as it was at the start";
}

int run(int argc, char** argv) {
    core::Start start{false, "", "vexoedit", "vexoedit --recover"};
    std::string config;
    bool list = false;
    std::string keyLog;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help") {
            printUsage();
            return 0;
        }
        if (a == "--version") {
            platform::writeToStandardOutput("vexoedit " VEXO_VERSION "\n");
            return 0;
        }
        if (a == "--config") {
            if (i + 1 == argc || argv[i + 1][0] == '\0') {
                platform::sayOnStandardError("vexoedit: --config needs a file name; see vexoedit --help\n");
                return 2;
            }
            config = argv[++i];
            continue;
        }
        if (a == "--recover=list") {
            list = true;
            continue;
        }
        if (a == "--keylog") {
            if (i + 1 == argc) {
                platform::sayOnStandardError("vexoedit: --keylog needs a file name; see vexoedit --help\n");
                return 2;
            }
            keyLog = argv[++i];
            continue;
        }
        if (a == "--plain") {
            window::view.plain = true;
            continue;
        }
        if (a == "--recover" || (a.starts_with("--recover=") && a.size() > 10)) {
            start.recover = true;
            start.recoverId = a.substr(a.size() > 10 ? 10 : a.size());
            continue;
        }
        platform::sayOnStandardError("vexoedit: unknown option '" + shared::shownToken(a) + "'; see vexoedit --help\n");
        return 2;
    }
    core::chooseConfigFile(config, true);
    if (list) return core::listLeftWork();
    if (!keyLog.empty()) {
        std::string why = shared::openKeyLog(keyLog, "vexoedit key log, started " + startTime() + " in " + currentDirectory());
        if (!why.empty()) {
            platform::sayOnStandardError("vexoedit: cannot write the key log " + keyLog + ": " + why + '\n');
            return 2;
        }
    }
    // Held before the display, so that its library and its threads leave
    // these signals to us; taken by a thread only at the first wait (the
    // window's keyboard), as the display library reads its tables through
    // stdio, which locks each character once a second thread exists.
    platform::holdStopSignals();
    std::string why = window::openDisplay();
    if (!why.empty()) {
        platform::sayOnStandardError("vexoedit: cannot open a window (" + why + "); to run without a display, use vexoedit-headless\n");
        return 1;
    }
    // Before the editor starts, which resets the page they are drawn on.
    if (!window::view.plain) window::drawToolIcons();
    window::WindowKeyboard keyboard;
    platform::useKeyboard(keyboard);
    shared::sayFileFailuresAs("vexoedit");
    try {
        start = window::chooseLeftWork(start);
    } catch (const platform::InputEnded&) {
        return 0;  // closed before editing started
    }
    // The keys of the list of recovery copies are not the editor's: only the
    // copy it chose is named, for the replay.
    if (!keyLog.empty()) shared::logNote(logHeader(start));
    int status = core::runEditor(start);
    if (window::noConfigFound()) platform::sayOnStandardError("vexoedit: no config.dat here and none remembered; " + std::string(window::configHint) + '\n');
    if (status == 1 && !platform::stopSignal()) window::showUntilKeyOrClose();
    // The window is left for the display server to remove as the program
    // ends: SDL may still have a wakeup on its way to it over a second X
    // connection, and destroying the window first turns that into an X error
    // whose default handling ends a clean quit with status 1.
    return platform::stopSignal() ? 128 + platform::stopSignal() : status;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A fixed threshold: the pages the window draws for a moment (icons, file
    // views) are then always mapped apart and given back when freed, rather
    // than left in the heap once glibc raises its threshold after the display
    // library frees a large block.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return core::runGuarded("vexoedit", [&] { return run(argc, argv); });
}
