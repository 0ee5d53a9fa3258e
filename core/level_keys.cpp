// "n", "o" and "s": a new, a loaded and a saved level.

#include "core/backups.h"
#include "core/error_handler.h"
#include "core/main_keys.h"
#include "core/activity.h"
#include "core/modified.h"
#include "core/recovery.h"
#include "core/startup.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/line_input.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "platform/standard_error.h"

namespace core {

using namespace model;

namespace {

// The level number asked for "o" and "s"; nothing when the question was
// cancelled, and then the page is back as it was before the key.
std::optional<std::string> askLevelNumber(const platform::Page& before, FileTask task) {
    std::optional<std::string> answer;
    {
        const TakingKeys taking(KeyTaker::question);
        asking = task;
        answer = platform::inputText("Levelnum:");
        asking = FileTask::none;
    }
    if (!answer) platform::restorePage(before);
    return answer;
}

}  // namespace

PassEnd newLevel(const std::string&) {
    // The work left is kept as it stands.
    keepRecoveryCurrent();
    setRecoveryAside();
    platform::clearScreen();
    level.boxCount = 0;
    level.pointCount = 0;
    platform::drawLine(0, 430, 640, 430, 7);
    markUnmodified();
    return PassEnd::endOfPass;
}

PassEnd openLevelKey(const std::string&) {
    const platform::Page before = platform::page;
    const std::optional<std::string> answer = askLevelNumber(before, FileTask::open);
    if (!answer) return PassEnd::endOfPass;
    // The copy keeps the level under the number it had.
    keepRecoveryCurrent();
    // The content on the page stays that of the level before, should the file be missing.
    const bool keptAlready = lastFile.task == FileTask::open && lastFile.error == platform::err::fileNotFound &&
                             lastFile.levelNum == editor.levelNum;
    if (!keptAlready) keptContentOf = editor.levelNum;
    editor.levelNum = *answer;
    try {
        openLevel();
        setRecoveryAside();
    } catch (const platform::Failure& f) {
        // A missing file shows as the level staying as it was.
        if (f.number != platform::err::fileNotFound)
            reportFailure(f.number);
        else
            fileFailureSaid();
    }
    startEditing();
    return PassEnd::leavePass;
}

PassEnd saveLevel(const std::string&) {
    const platform::Page before = platform::page;
    platform::locate(1, 1);
    const std::optional<std::string> answer = askLevelNumber(before, FileTask::save);
    if (!answer) return PassEnd::endOfPass;
    editor.levelNum = *answer;
    platform::locate(1, 1);
    platform::printText("              ", true);
    try {
        // Made once for the backup's check and the file.
        const std::string bytes = levelBytesNow();
        const std::string backupTrouble = keepBackupOf(levelfile::levelFileName(), bytes);
        noteFileTask(FileTask::save, [&bytes] { levelfile::writeLevelFileText(bytes); });
        if (!backupTrouble.empty()) platform::sayOnStandardError("vexoedit: " + backupTrouble + "\n");
    } catch (const platform::Failure& f) {
        reportFailure(f.number);
        startEditing();
        return PassEnd::leavePass;
    }
    markUnmodified();
    keepRecoveryCurrent();
    return PassEnd::endOfPass;
}

}  // namespace core
