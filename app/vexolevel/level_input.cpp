/*
 * Gets a level's bytes from a path or standard input and runs the editor's reader over them into
 * the global model. Each step reports its own failure on stderr and hands back only an empty
 * optional or a status, so callers add no message.
 */
#include "app/vexolevel/level_input.h"


#include "app/vexolevel/error_text.h"
#include "app/vexolevel/standard_streams.h"
#include "app/vexolevel/verbs.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/standard_error.h"

namespace vexolevel {

void say(const std::string& text) { platform::sayOnStandardError("vexolevel: " + text + '\n'); }

std::optional<std::string> readInputFile(const std::string& path) {
    // 64 times 2^20 bytes, 64 MiB, the limit for files and standard input alike.
    constexpr std::size_t largestRead = 64u << 20;
    if (path == standardStream) return readStandardInput(largestRead);
    try {
        return platform::readSmallFile(path, largestRead);
    } catch (const platform::Failure& f) {
        say(path + ": cannot be read: " + errorText(f.number));
        return std::nullopt;
    }
}

std::optional<platform::InputFile> openLevelFile(const std::string& path) {
    std::optional<std::string> bytes = readInputFile(path);
    if (!bytes) return std::nullopt;
    return platform::inMemory(std::move(*bytes));
}

int loadLevel(const std::string& path) {
    std::optional<platform::InputFile> f = openLevelFile(path);
    // An unreadable file gives usage; one that was read but holds no valid level gives problem
    // below.
    if (!f) return status::usage;
    model::resetModel();
    try {
        levelfile::readLevel(*f);
    } catch (const platform::Failure& e) {
        say(inputName(path) + ": the editor cannot open this level: " + errorText(e.number) + "; vexolevel check tells where");
        return status::problem;
    }
    return status::ok;
}

}  // namespace vexolevel
