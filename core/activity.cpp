/*
 * Holds the editor's activity as shared variables: noteFileTask records a task's outcome and marks
 * a failure as unsaid, and fileFailureSaid later passes it to the front end's hook and clears the
 * mark.
 */
#include "core/activity.h"

#include <ctime>

#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/file_system.h"

namespace core {

FileOutcome lastFile;
KeyTaker keyTaker = KeyTaker::mainLoop;
FileTask asking = FileTask::none;
int endingError = 0;
std::string passKey;
std::string passNotice;
std::uint64_t passesBeyondTheCursor = 0;
std::string keptContentOf;
void (*sayFileFailure)(const FileOutcome&) = nullptr;

namespace {

bool failureUnsaid = false;

std::string pathOf(FileTask task) {
    if (task != FileTask::readConfig) return levelfile::levelFileName();
    return platform::inCurrentDirectory("config.dat");
}

}  // namespace

void notePassKey(const std::string& key) {
    passKey = key;
    passNotice.clear();
}

void noteFileTask(FileTask task, const std::function<void()>& run) {
    // Filled in before the task runs, so the number and path are those asked for even if it
    // throws.
    lastFile = {task, model::editor.levelNum, pathOf(task), 0, 0};
    failureUnsaid = false;
    try {
        run();
    } catch (const platform::Failure& f) {
        // Only platform::Failure is recorded; another exception leaves error and when at 0.
        lastFile.error = f.number;
        lastFile.when = std::time(nullptr);
        failureUnsaid = true;
        throw;
    }
    lastFile.when = std::time(nullptr);
}

void fileFailureSaid(bool aloud) {
    if (aloud && failureUnsaid && sayFileFailure) sayFileFailure(lastFile);
    // Cleared even when not aloud, so a failure passed over in silence is not said later.
    failureUnsaid = false;
}

void resetActivity() {
    lastFile = {};
    keyTaker = KeyTaker::mainLoop;
    asking = FileTask::none;
    endingError = 0;
    passKey.clear();
    passNotice.clear();
    keptContentOf.clear();
    failureUnsaid = false;
}

}  // namespace core
