// dat: a level file from JSON, written as the editor saves.
#include <optional>
#include <string>

#include "app/vexolevel/error_text.h"
#include "app/vexolevel/level_input.h"
#include "app/vexolevel/level_json.h"
#include "app/vexolevel/verbs.h"
#include "levelfile/level_file.h"
#include "platform/failure.h"

namespace vexolevel {

namespace {

// The library's message without its own "[json.exception...] " tag.
std::string parseMessage(const std::string& what) {
    const std::size_t end = what.find("] ");
    return what.starts_with("[") && end != std::string::npos ? what.substr(end + 2) : what;
}

int dat(const Args& args) {
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) return usageError(datVerb);
    const std::string& in = args[0];
    const std::string& out = args[1];
    const std::optional<std::string> text = readInputFile(in);
    if (!text) return status::usage;
    try {
        levelFromJson(parseLevelJson(*text));
    } catch (const LevelJson::parse_error& e) {
        say(in + ": " + parseMessage(e.what()));
        return status::problem;
    } catch (const JsonRefusal& e) {
        say(in + ": " + (e.path.empty() ? "" : e.path + ": ") + e.what());
        return status::problem;
    }
    try {
        levelfile::writeLevel(out);
    } catch (const platform::Failure& f) {
        say(out + ": cannot be written: " + errorText(f.number));
        return status::problem;
    }
    return status::ok;
}

}  // namespace

const Verb datVerb{
    "dat",
    "usage: vexolevel dat LEVEL.json OUT.dat\n"
    "Writes the level of LEVEL.json (as vexolevel json prints it) to OUT.dat\n"
    "with the editor's save: corners put in order, the file replaced only once\n"
    "the new one is complete. A value that a level cannot hold is refused with\n"
    "its JSON Pointer, and nothing is written.\n",
    dat,
};

}  // namespace vexolevel
