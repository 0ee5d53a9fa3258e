/*
 * Takes a run from reset state through configuration and the first level into the main loop, and
 * turns its end into an exit status. Failures arrive as exceptions, and handleFailure decides
 * whether the run goes on. Recovery starts only once the install path is read, because left copies
 * are matched against that path.
 */
#include "core/startup.h"

#include <cstdlib>

#include "core/activity.h"
#include "core/config.h"
#include "core/install_path_warning.h"
#include "core/error_handler.h"
#include "core/main_loop.h"
#include "core/modified.h"
#include "core/recovery.h"
#include "core/session.h"
#include "core/recovery_store.h"
#include "core/state_trust.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "render/shapes.h"
#include "platform/standard_error.h"

namespace core {

using namespace model;

namespace {

std::optional<std::string> notice;
bool exitHookSet = false;  // runEditor runs many times in one process under the fuzzer

// The level of a recovery copy in place of level 999, loaded as "o" loads.
bool openRecoveredLevel(const std::string& id) {
    platform::clearScreen();
    editor.loadingLevel = 1;
    const std::optional<std::time_t> from = takeUpRecovery(id);
    if (!from) return false;
    lastFile = {FileTask::recover, editor.levelNum, "", 0, *from};
    // Without this the recovered level could count as saved, and the next keepRecoveryCurrent
    // would remove the copy just taken up.
    markModified();
    return true;
}

// With three copies, the newest from 14:05, the text is "unsaved work from 14:05 (3 copies): " and
// the command; a single copy gets no count.
std::optional<std::string> noticeOfLeftWork(const std::string& recoverCommand) {
    const std::optional<LeftWork> left = leftWork();
    if (!left) return std::nullopt;
    std::string text = "unsaved work from " + clockTime(left->newest);
    if (left->copies > 1) text += " (" + std::to_string(left->copies) + " copies)";
    return text + ": " + recoverCommand;
}

}  // namespace

void openLevel() {
    platform::clearScreen();
    editor.loadingLevel = 1;
    // A file that fails part way leaves the level as it was before.
    const Level before = level;
    try {
        noteFileTask(FileTask::open, levelfile::readLevelFile);
    } catch (const platform::Failure&) {
        level = before;
        throw;
    }
    // Reached only after a complete read; a failed one leaves by the rethrow above.
    markUnmodified();
}

void drawLevelPage() {
    render::drawLevel();
    platform::drawLine(0, 430, 640, 430, 7);
}

void startEditing() {
    drawLevelPage();
    editor.cursorStep = 10;
    editor.cursorX = 320;
    editor.cursorY = 240;
    editor.drawColor = 7;
    // Read last, since it needs both the drawn page and the cursor's new place.
    editor.underCursor = static_cast<float>(platform::getPixel(editor.cursorX, editor.cursorY));
}

std::optional<std::string> leftWorkNotice() { return notice; }

int runEditor(const Start& start) {
    resetSession();
    // Can be set this early: keepRecoveryCurrent returns at once until startKeepingRecovery has
    // run.
    platform::setIdleWork(keepRecoveryCurrent);
    notice.reset();
    bool editing = false;
    int status = 0;
    try {
        try {
            editor.loadingConfig = 1;
            noteFileTask(FileTask::readConfig, [] { editor.installPath = readInstallPath(); });
            editor.loadingConfig = 0;
            const std::optional<std::string> stateTrouble = checkStateDirectory();
            if (!stateTrouble) {
                // Comes before the notice is made, so that the notice counts only copies that
                // remain.
                removeOldCopies();
                startKeepingRecovery(start.program);
            }
            if (!start.recover) {
                notice = noticeOfLeftWork(start.recoverCommand);
                if (notice) platform::sayOnStandardError(*notice + '\n');
            }
            if (stateTrouble) {
                platform::sayOnStandardError("vexoedit: " + *stateTrouble + '\n');
                // Replaces a notice of left work. An install path warning below may still replace
                // passNotice, but not notice.
                notice = passNotice = *stateTrouble;
            }
            editor.levelNum = "999";
            if (const auto warning = installPathWarning()) {
                platform::sayOnStandardError(start.program + ": warning: " + *warning + '\n');
                passNotice = *warning;
            }
            // A recovery that yields nothing falls back to opening level 999.
            if (!start.recover || !openRecoveredLevel(start.recoverId)) openLevel();
        } catch (const platform::Failure& f) {
            if (!handleFailure(f.number)) {
                endingError = f.number;
                endKeepingRecovery();
                return 1;
            }
            // After a handled failure editing goes on with the level as it stands, which then
            // counts as having no unsaved work.
            markUnmodified();
        }
        editing = true;
        rememberConfigFile();
        // Also when a library ends the program with exit(), as on a lost display.
        if (!exitHookSet) exitHookSet = std::atexit(keepRecoveryCurrent) == 0;
        // A handled failure comes round to startEditing again: the page is redrawn and cursor and
        // colour are reset, while the level keeps its changes.
        for (;;) {
            try {
                startEditing();
                mainLoop();
                break;
            } catch (const platform::Failure& f) {
                if (!handleFailure(f.number)) {
                    endingError = f.number;
                    status = 1;
                    break;
                }
            }
        }
    } catch (const platform::InputEnded&) {
    }
    // Must come before endKeepingRecovery, after which keeping is off and the last changes would
    // not be written. Input that ends during startup skips it, as editing is still false.
    if (editing) keepRecoveryCurrent();
    endKeepingRecovery();
    return status;
}

}  // namespace core
