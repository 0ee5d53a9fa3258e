// check: every problem of each level file, one line each, FILE:LINE:COLUMN: message.
#include <algorithm>
#include <optional>

#include "app/vexolevel/level_check.h"
#include "app/vexolevel/level_input.h"
#include "app/vexolevel/standard_streams.h"
#include "app/vexolevel/verbs.h"
#include "platform/standard_error.h"

namespace vexolevel {

namespace {

// Looks at all arguments before opening a file, so a stray option gives the usage error without
// any problem lines before it. The result is the worst status over all files.
int check(const Args& args) {
    if (args.empty()) return usageError(checkVerb);
    for (const std::string& a : args)
        if (isOption(a)) return usageError(checkVerb);
    int worst = status::ok;
    for (const std::string& path : args) {
        std::optional<platform::InputFile> f = openLevelFile(path);
        if (!f) {
            // An unreadable file sets the status but does not end the run; the files after it are
            // still checked.
            worst = status::usage;
            continue;
        }
        for (const Problem& p : checkLevel(*f)) {
            // A problem carries only a byte offset; line and column are worked out from the file's
            // bytes.
            const Position at = positionOf(f->bytes, p.offset);
            platform::writeToStandardOutput(inputName(path) + ':' + std::to_string(at.line) + ':' +
                                            std::to_string(at.column) + ": " + p.message + '\n');
            // Taking the maximum keeps the 2 of an earlier unreadable file, which a plain
            // assignment would lower to 1.
            worst = std::max(worst, status::problem);
        }
    }
    return worst;
}

}  // namespace

// check names this object before its definition, so it relies on the declaration in verbs.h. The
// exit statuses in the text have to stay in step with what check returns.
const Verb checkVerb{
    "check",
    "usage: vexolevel check LEVEL.dat...\n"
    "Reads each file (\"-\": standard input) as the editor does and prints every problem as\n"
    "FILE:LINE:COLUMN: message: where the editor stops (the file ends early,\n"
    "a value too large, more than 200 boxes or points), what it reads silently\n"
    "(text read as 0, values dropped above object 100, trailing data, line ends\n"
    "without a carriage return), kinds and radii nothing draws, and what a save\n"
    "changes (values of more than 7 digits, corners put in order).\n"
    "Exit status 0 when every file is clean, 1 when any has a problem, 2 for bad\n"
    "arguments or a file that cannot be read.\n",
    check,
};

}  // namespace vexolevel
