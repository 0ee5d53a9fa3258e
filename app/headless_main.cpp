// vexoedit-headless: the editor on an off-screen page, driven by a key script.
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>

#include "app/headless/key_script.h"
#include "app/headless/script_input.h"
#include "app/headless/script_keyboard.h"
#include "app/shared/file_failure_line.h"
#include "app/shared/key_help.h"
#include "app/shared/shown_token.h"
#include "core/config.h"
#include "core/guarded_main.h"
#include "core/left_work_list.h"
#include "core/startup.h"
#include "platform/stop_signals.h"

namespace {

constexpr const char* usageLine =
    "usage: vexoedit-headless [--config FILE] [--recover[=ID]] [--shot FILE.png] [--text FILE.txt] SCRIPT\n"
    "       vexoedit-headless --recover=list\n";

// The text repeats facts kept elsewhere and must change with them: the limit of 50,000,000 keys is
// maxScriptKeys, the tokens are those nextScriptToken takes, and the exit statuses are set in run.
// The key tables come from shared::helpTable.
void printHelp() {
    std::cout << usageLine
              << "\n"
                 "Runs the Vexo level editor on a page in memory, with the keys of SCRIPT\n"
                 "(- reads standard input), in the current directory: config.dat there names\n"
                 "the game's install directory, and levels are read and saved as the window\n"
                 "does. The script is read as it comes (a file, a pipe, a FIFO, a terminal);\n"
                 "when it runs out the editor ends as after Esc.\n"
                 "\n"
                 "  --shot FILE.png  at the end, the page as an indexed PNG of the 16 colours\n"
                 "  --text FILE.txt  at the end, the text on the page: 60 lines of 80\n"
                 "                   characters (- writes them to standard output)\n"
                 "  --config FILE    read the install directory from FILE instead of\n"
                 "                   ./config.dat\n"
                 "  --recover        start with the newest intact recovery copy of unsaved\n"
                 "                   work for this install directory instead of level 999\n"
                 "  --recover=ID     start with the recovery copy ID\n"
                 "  --recover=list   list the recovery copies (id, time, level, counts,\n"
                 "                   program) and end\n"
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
                 "arguments, a directory or a device other than a terminal as the script, or a\n"
                 "script that cannot be read, has a mistake or comes to more than 50,000,000\n"
                 "keys (through a pipe, the keys before the mistake have run); 3 when a page\n"
                 "could not be written.\n";
}

// Gives back the exit status for bad arguments, so that a caller can report and leave in one
// statement.
int refuse(const std::string& why) {
    std::cerr << "vexoedit-headless: " << why << "; see vexoedit-headless --help\n";
    return 2;
}

// Parses the arguments, opens the script, checks it beforehand if it is a regular file, runs the
// editor on it and then works out the exit status. Nothing is opened before the whole command line
// has been accepted.
int run(int argc, char** argv) {
    std::string shot, text, scriptPath, config;
    core::Start start{false, "", "vexoedit-headless", "vexoedit-headless --recover SCRIPT"};
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Arguments are handled from left to right, so --help ends the program even if a later
        // argument is bad, while an earlier bad one has already been refused.
        if (a == "--help") {
            printHelp();
            return 0;
        }
        if (a == "--version") {
            std::cout << "vexoedit-headless " VEXO_VERSION "\n";
            return 0;
        }
        // Must come before the general --recover= case, which would take "list" for the ID of a
        // copy.
        if (a == "--recover=list") {
            list = true;
        } else if (a == "--recover" || (a.starts_with("--recover=") && a.size() > 10)) {
            start.recover = true;
            // "--recover=" is 10 characters long: "--recover=7" gives the ID "7", and plain
            // "--recover" (9) gives an empty one. "--recover=" with nothing after it fails the
            // condition above and is refused as an unknown option.
            start.recoverId = a.substr(a.size() > 10 ? 10 : a.size());
        } else if (a == "--shot" || a == "--text" || a == "--config") {
            // Only a missing or empty value is refused. One that starts with "-" is taken as it
            // is, which lets "--text -" mean standard output.
            if (i + 1 == argc || argv[i + 1][0] == '\0') return refuse(std::string(a) + " needs a file name");
            (a == "--shot" ? shot : a == "--text" ? text : config) = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return refuse("unknown option '" + shared::shownToken(a) + "'");
        } else if (!scriptPath.empty()) {
            return refuse("one script only, not also '" + shared::shownToken(a) + "'");
        } else {
            // A lone "-" gets here too, since an option needs more than one character; openScript
            // reads it as standard input.
            scriptPath = a;
        }
    }
    // Scripts run where they are told, never on what a window remembered.
    core::chooseConfigFile(config, false);
    // Listing needs no script, so it comes before the check for one. The configuration file is
    // already chosen by now, wherever --config stood among the arguments.
    if (list) return core::listLeftWork();
    if (scriptPath.empty()) return refuse("no script given");
    const headless::OpenedScript opened = headless::openScript(scriptPath);
    if (opened.fd < 0) {
        std::cerr << "vexoedit-headless: " << opened.refusal << '\n';
        return 2;
    }
    // Used both for the check beforehand and for a mistake met while running, so the two give the
    // same message, as path:line:column, and the same status.
    const auto scriptMistake = [&](const headless::ScriptError& e) {
        std::cerr << scriptPath << ':' << e.line << ':' << e.column << ": " << e.what() << '\n';
        return 2;
    };
    // A file is checked whole before anything runs; what comes through a
    // pipe is checked as it comes.
    if (opened.regular) {
        // Through a second descriptor of the same open file, which shares its
        // offset: rewinding one rewinds both.
        headless::ScriptInput checkInput(::dup(opened.fd));
        // checkInput closes its own duplicate at the end of this block; opened.fd stays open for
        // the real run.
        std::istream whole(&checkInput);
        try {
            headless::checkKeyScript(whole);
        } catch (const headless::ScriptError& e) {
            // The editor has not started yet, so a regular file with a mistake anywhere runs none
            // of its keys.
            return scriptMistake(e);
        }
        ::lseek(opened.fd, 0, SEEK_SET);
    }
    // input takes over opened.fd. Each of these three objects refers to the one before it, so the
    // order of declaration matters, and all must outlive runEditor, which gets its keys through
    // them.
    headless::ScriptInput input(opened.fd);
    std::istream script(&input);
    headless::ScriptKeyboard keyboard(script);
    platform::useKeyboard(keyboard);
    // Comes after openScript, which on POSIX makes the pipe that wakeScriptInput writes to; a
    // signal taken earlier would find no pipe to write to.
    platform::catchStopSignals(headless::wakeScriptInput);
    shared::sayFileFailuresAs("vexoedit-headless");
    int status = core::runEditor(start);
    // The shell's convention for an end by signal: SIGTERM, 15, gives 143. It replaces whatever
    // status the editor gave.
    if (platform::stopSignal()) status = 128 + platform::stopSignal();
    // A mistake in the script goes before every other status, and the pages of --shot and --text
    // are then not written. This is the path for pipes and terminals, which had no check
    // beforehand.
    if (keyboard.scriptError()) return scriptMistake(*keyboard.scriptError());
    // A copy, because failures of the two final pages are added to those of the script's own @shot
    // and @text.
    std::vector<std::string> failures = keyboard.writeFailures();
    auto note = [&](const std::string& failure) {
        if (!failure.empty()) failures.push_back(failure);
    };
    // Written after the editor has ended, so these show the page as it was left. They are written
    // after a stop signal too.
    if (!shot.empty()) note(headless::writePageShot(shot));
    if (!text.empty()) note(headless::writePageText(text));
    for (const std::string& f : failures) std::cerr << "vexoedit-headless: " << f << '\n';
    // 3 replaces only a 0: an editor error or a stop signal keeps its own status, though the
    // failures are still printed.
    if (!failures.empty() && status == 0) status = 3;
    return status;
}

}  // namespace

// All the work is in run, so the keyboard and the script's stream are its locals and are gone once
// it returns.
int main(int argc, char** argv) {
    return core::runGuarded("vexoedit-headless", [&] { return run(argc, argv); });
}
