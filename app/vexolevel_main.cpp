// vexolevel: render, check and convert Vexo level files without a display.
#include <array>
#include <exception>
#include <string_view>

#include "app/shared/shown_token.h"
#include "app/vexolevel/level_input.h"
#include "app/vexolevel/verbs.h"
#include "platform/standard_error.h"

namespace vexolevel {

namespace {

// Only verbs listed here can be called or asked for help. The addresses are constants, so the
// table can be constexpr though the verbs are defined elsewhere.
constexpr std::array<const Verb*, 5> verbs{&renderVerb, &checkVerb, &jsonVerb, &datVerb, &tmxVerb};

constexpr const char* overview =
    "usage: vexolevel VERB ARGUMENTS...\n"
    "  vexolevel render LEVEL.dat OUT.png [--scale N]   draw the level as a PNG\n"
    "  vexolevel check LEVEL.dat...                     report every problem the editor or the game meets\n"
    "  vexolevel json LEVEL.dat                         print the level as JSON\n"
    "  vexolevel dat LEVEL.json OUT.dat                 write a level file from JSON\n"
    "  vexolevel tmx LEVEL.dat OUT.tmx                  write the level as a Tiled map\n"
    "  vexolevel dat MAP.tmx OUT.dat                    write a level file from a Tiled map\n"
    "vexolevel VERB --help tells more of each; --version the version.\n";

}  // namespace

// Gives the status back so that a verb can refuse its arguments in one return statement.
int usageError(const Verb& verb) {
    platform::sayOnStandardError(verb.help);
    return status::usage;
}

}  // namespace vexolevel

int main(int argc, char** argv) {
    using namespace vexolevel;
    // Leaves out the program's name, so args[0] is the verb.
    const Args args(argv + 1, argv + argc);
    if (args.empty()) {
        platform::sayOnStandardError(overview);
        return status::usage;
    }
    // Help that was asked for goes to standard output with status ok; the same text after a bare
    // call goes to standard error with status usage.
    if (args[0] == "--help") {
        platform::writeToStandardOutput(overview);
        return status::ok;
    }
    if (args[0] == "--version") {
        platform::writeToStandardOutput("vexolevel " VEXO_VERSION "\n");
        return status::ok;
    }
    for (const Verb* verb : verbs) {
        if (args[0] != verb->name) continue;
        const Args rest(args.begin() + 1, args.end());
        // Looked for before the verb runs and in any place, so "tmx a.dat --help" prints the help
        // and writes no map.
        for (const std::string& a : rest) {
            if (a == "--help") {
                platform::writeToStandardOutput(verb->help);
                return status::ok;
            }
        }
        // An exception that leaves a verb becomes a message and status problem instead of ending
        // the program abnormally.
        try {
            return verb->run(rest);
        } catch (const std::exception& e) {
            say(std::string("unexpected failure: ") + e.what());
            return status::problem;
        }
    }
    // Reached only when no name matched, as a match returns from inside the loop.
    say("unknown verb " + shared::shownToken(args[0]));
    platform::sayOnStandardError(overview);
    return status::usage;
}
