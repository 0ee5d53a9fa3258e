// vexoedit-headless: the editor on an off-screen page, driven by a key script.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/headless/key_script.h"
#include "app/headless/script_keyboard.h"
#include "core/guarded_main.h"
#include "core/startup.h"
#include "platform/stop_signals.h"

namespace {

constexpr const char* usage = "usage: vexoedit-headless [--recover] [--shot FILE.png] [--text FILE.txt] SCRIPT\n";
constexpr const char* keyNames =
    "\n"
    "Named keys of SCRIPT: Up Down Left Right PgUp PgDn Home End Insert Delete\n"
    "Enter Esc Backspace F1-F10, and Undo and Redo (Ctrl+Z and Ctrl+Y in the\n"
    "window): Undo takes back the last change to the level or the page, Redo\n"
    "does it again.\n";

int run(int argc, char** argv) {
    std::string shot, text, scriptPath;
    bool recover = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--recover") {
            recover = true;
        } else if ((a == "--shot" || a == "--text") && i + 1 < argc) {
            (a == "--shot" ? shot : text) = argv[++i];
        } else if (a == "--help") {
            std::cout << usage << keyNames;
            return 0;
        } else if (scriptPath.empty() && (a.empty() || a[0] != '-' || a == "-")) {
            scriptPath = a;
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    if (scriptPath.empty()) {
        std::cerr << usage;
        return 2;
    }
    // A file is read twice, to check it and then as it runs; standard input
    // and what cannot be read again (a pipe) are kept for the second time.
    std::error_code ec;
    const bool rereadable = scriptPath != "-" && std::filesystem::is_regular_file(scriptPath, ec);
    std::ifstream file;
    std::istringstream kept;
    if (scriptPath != "-") {
        file.open(scriptPath, std::ios::binary);
        if (!file) {
            std::cerr << "vexoedit-headless: cannot read " << scriptPath << ": " << std::strerror(errno) << '\n';
            return 2;
        }
    }
    if (!rereadable) {
        std::ostringstream all;
        all << (scriptPath == "-" ? std::cin.rdbuf() : file.rdbuf());
        kept.str(all.str());
    }
    std::istream& script = rereadable ? static_cast<std::istream&>(file) : kept;
    try {
        headless::checkKeyScript(script);
    } catch (const headless::ScriptError& e) {
        std::cerr << scriptPath << ':' << e.line << ':' << e.column << ": " << e.what() << '\n';
        return 2;
    }
    script.clear();
    script.seekg(0);
    headless::ScriptKeyboard keyboard(script);
    platform::useKeyboard(keyboard);
    platform::catchStopSignals();
    int status = core::runEditor(recover, "vexoedit-headless --recover SCRIPT");
    if (platform::stopSignal()) status = 128 + platform::stopSignal();
    bool written = keyboard.allWritten();
    if (!shot.empty()) written = headless::writePageShot(shot) && written;
    if (!text.empty()) written = headless::writePageText(text) && written;
    if (!written) {
        std::cerr << "vexoedit-headless: a page could not be written\n";
        if (status == 0) status = 3;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return core::runGuarded("vexoedit-headless", [&] { return run(argc, argv); });
}
