// dat: a level file from JSON or from a Tiled map, written as the editor saves.
#include <optional>
#include <string>

#include "app/vexolevel/level_input.h"
#include "app/vexolevel/level_json.h"
#include "app/vexolevel/level_tmx.h"
#include "app/vexolevel/standard_streams.h"
#include "app/vexolevel/verbs.h"
#include "core/backups.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/file_system.h"

namespace vexolevel {

namespace {

// The library's message without its own "[json.exception...] " tag.
std::string parseMessage(const std::string& what) {
    const std::size_t end = what.find("] ");
    return what.starts_with("[") && end != std::string::npos ? what.substr(end + 2) : what;
}

// The backup the editor's save keeps, in the folder of the file's directory
// as an install path names it: absolute, ending in a separator. Gives what
// went wrong.
std::string keepBackup(const std::string& out, const std::string& bytes) {
    const std::string absolute = platform::absoluteFolderOf(out);
    if (absolute.empty()) return "";  // the write says why
    model::editor.installPath = absolute;
    return core::keepBackupOf(out, bytes);
}

int dat(const Args& args) {
    if (args.size() != 2 || isOption(args[0]) || isOption(args[1])) return usageError(datVerb);
    const std::string in = inputName(args[0]);
    const std::string& out = args[1];
    const std::optional<std::string> text = readInputFile(args[0]);
    if (!text) return status::usage;
    try {
        if (looksLikeXml(*text)) levelFromTmx(*text);
        else levelFromJson(parseLevelJson(*text));
    } catch (const TmxRefusal& e) {
        say(in + ": " + e.what());
        return status::problem;
    } catch (const LevelJson::parse_error& e) {
        say(in + ": " + parseMessage(e.what()));
        return status::problem;
    } catch (const JsonRefusal& e) {
        say(in + ": " + (e.path.empty() ? "" : e.path + ": ") + e.what());
        return status::problem;
    }
    const std::string bytes = levelfile::levelText(model::level);
    const std::string backupTrouble = out == standardStream ? "" : keepBackup(out, bytes);
    if (!writeOutput(out, bytes)) return status::problem;
    if (!backupTrouble.empty()) say(backupTrouble);
    return status::ok;
}

}  // namespace

const Verb datVerb{
    "dat",
    "usage: vexolevel dat LEVEL.json OUT.dat\n"
    "       vexolevel dat MAP.tmx OUT.dat\n"
    "Writes the level of LEVEL.json (as vexolevel json prints it), or of a Tiled\n"
    "map (as vexolevel tmx writes it, also after an edit in Tiled), to OUT.dat\n"
    "with the editor's save: corners put in order, the file replaced only once\n"
    "the new one is complete, the version it replaces kept as the editor keeps\n"
    "it. \"-\" reads standard input, or writes standard output. A value that a\n"
    "level cannot hold is refused with its JSON Pointer, or with the map object\n"
    "and its layer, and nothing is written.\n",
    dat,
};

}  // namespace vexolevel
