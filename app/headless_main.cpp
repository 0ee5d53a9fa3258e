// vexoedit-headless: the editor on an off-screen page, driven by a key script.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/headless/key_script.h"
#include "app/headless/script_keyboard.h"
#include "app/shared/key_help.h"
#include "core/startup.h"
#include "platform/stop_signals.h"

namespace {

constexpr const char* usageLine = "usage: vexoedit-headless [--recover] [--shot FILE.png] [--text FILE.txt] SCRIPT\n";

void printHelp() {
    std::cout << usageLine
              << "\n"
                 "Runs the Vexo level editor on a page in memory, with the keys of SCRIPT\n"
                 "(- reads standard input), in the current directory: config.dat there names\n"
                 "the game's install directory, and levels are read and saved as the window\n"
                 "does. When the script runs out the editor ends as after Esc.\n"
                 "\n"
                 "  --shot FILE.png  at the end, the page as an indexed PNG of the 16 colours\n"
                 "  --text FILE.txt  at the end, the text on the page: 60 lines of 80\n"
                 "                   characters (- writes them to standard output)\n"
                 "  --recover        start with the newest recovery copy of unsaved work for\n"
                 "                   this install directory instead of level 999\n"
                 "  --help           this text\n"
                 "  --version        the version\n"
                 "\n"
                 "Script tokens, separated by white space:\n"
                 "  Up Down Left Right PgUp PgDn Home End Insert Delete Enter Esc Backspace\n"
                 "  F1 ... F10       the named key\n"
                 "  Undo Redo        the window's Ctrl+Z and Ctrl+Y\n"
                 "  \"text\"           each character typed (\\\" and \\\\ escape; UTF-8 letters\n"
                 "                   become their code page 437 codes, \"\xc3\x9f\" is key 225)\n"
                 "  KEY*N \"text\"*N   repeated N times\n"
                 "  @shot FILE.png   @text FILE.txt: write the page when the editor next waits\n"
                 "  @wait MS         pause as a user would, MS milliseconds\n"
                 "  # comment        to the end of the line\n"
                 "\n"
                 "Keys:\n"
              << shared::helpTable(shared::mainLoopKeys)
              << "\nProperty editor:\n"
              << shared::helpTable(shared::propertyKeys)
              << "\nExit status: 0 when the script ran out or pressed Esc; 1 when an error\n"
                 "message ended the editor (its lines are also on standard error); 2 for bad\n"
                 "arguments or a script that cannot be read or has a mistake; 3 when a page\n"
                 "could not be written.\n";
}

int refuse(const std::string& why) {
    std::cerr << "vexoedit-headless: " << why << "; see vexoedit-headless --help\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string shot, text, scriptPath;
    bool recover = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help") {
            printHelp();
            return 0;
        }
        if (a == "--version") {
            std::cout << "vexoedit-headless " VEXO_VERSION "\n";
            return 0;
        }
        if (a == "--recover") {
            recover = true;
        } else if (a == "--shot" || a == "--text") {
            if (i + 1 == argc) return refuse(std::string(a) + " needs a file name");
            (a == "--shot" ? shot : text) = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return refuse("unknown option '" + std::string(a) + "'");
        } else if (!scriptPath.empty()) {
            return refuse("one script only, not also '" + std::string(a) + "'");
        } else {
            scriptPath = a;
        }
    }
    if (scriptPath.empty()) return refuse("no script given");
    std::stringstream source;
    if (scriptPath == "-") {
        source << std::cin.rdbuf();
    } else {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            std::cerr << "vexoedit-headless: cannot read " << scriptPath << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        source << in.rdbuf();
    }
    std::vector<headless::ScriptStep> steps;
    try {
        steps = headless::parseKeyScript(source.str());
    } catch (const headless::ScriptError& e) {
        std::cerr << scriptPath << ':' << e.line << ':' << e.column << ": " << e.what() << '\n';
        return 2;
    }
    headless::ScriptKeyboard keyboard(std::move(steps));
    platform::useKeyboard(keyboard);
    platform::catchStopSignals();
    int status = core::runEditor(recover, "vexoedit-headless --recover SCRIPT");
    if (platform::stopSignal()) status = 128 + platform::stopSignal();
    std::vector<std::string> failures = keyboard.writeFailures();
    auto note = [&](const std::string& failure) {
        if (!failure.empty()) failures.push_back(failure);
    };
    if (!shot.empty()) note(headless::writePageShot(shot));
    if (!text.empty()) note(headless::writePageText(text));
    for (const std::string& f : failures) std::cerr << "vexoedit-headless: " << f << '\n';
    if (!failures.empty() && status == 0) status = 3;
    return status;
}
