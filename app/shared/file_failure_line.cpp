/*
 * Words the message for a failed file task and hooks it into the core. sayFileFailuresAs stores
 * the program name and sets core::sayFileFailure; when that hook is called, its lambda formats the
 * outcome with fileFailureLine and sends it to standard error.
 */
#include "app/shared/file_failure_line.h"

#include <filesystem>

#include "app/shared/failure_words.h"
#include "platform/failure.h"
#include "platform/standard_error.h"

namespace shared {

namespace {

// Holds the caller's pointer, not a copy, so a name given to sayFileFailuresAs must outlive every
// later report.
const char* programName = "vexoedit";

std::string errorText(int number) {
    const auto words = failureWords(number);
    // A number without known words ends the text right after the number, with no comma.
    return "error " + std::to_string(number) + (words ? ", " + std::string(*words) : "");
}

}  // namespace

std::string fileFailureLine(const std::string& program, const core::FileOutcome& failed) {
    using core::FileTask;
    const std::string head = program + ": ";
    const bool missing = failed.error == platform::err::fileNotFound;
    switch (failed.task) {
    case FileTask::readConfig:
        // Only a missing file gets the advice about the game; another error, such as permission
        // denied, takes the general line below.
        if (missing)
            return head + "no config.dat in " + std::filesystem::path(failed.path).parent_path().string() +
                   " (the directory the editor is started in): the game writes it, and its first item is the "
                   "game's install directory, ending with a separator, such as \"/games/vexo/\"";
        return head + "could not read " + failed.path + ": " + errorText(failed.error);
    case FileTask::open:
        return head + "could not open " + failed.path + ": " + errorText(failed.error) +
               (missing ? "; the level on the page stays" : "");
    case FileTask::save:
        return head + "could not save " + failed.path + ": " + errorText(failed.error);
    // These tasks have no wording of their own and fall to the last return, which gives the error
    // without a path.
    case FileTask::recover:
    case FileTask::none:
        break;
    }
    return head + errorText(failed.error);
}

void sayFileFailuresAs(const char* program) {
    programName = program;
    core::sayFileFailure = [](const core::FileOutcome& failed) {
        platform::sayOnStandardError(fileFailureLine(programName, failed) + '\n');
    };
}

}  // namespace shared
