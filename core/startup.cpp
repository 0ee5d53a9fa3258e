#include "core/startup.h"

#include <cstdlib>
#include <iostream>

#include "core/activity.h"
#include "core/config.h"
#include "core/error_handler.h"
#include "core/main_loop.h"
#include "core/modified.h"
#include "core/recovery.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace core {

using namespace model;

namespace {

std::optional<std::time_t> unsavedWorkFrom;
bool exitHookSet = false;  // runEditor runs many times in one process under the fuzzer

// The level of a recovery copy in place of level 999, loaded as "o" loads.
bool openRecoveredLevel() {
    platform::clearScreen();
    editor.loadingLevel = 1;
    if (!takeUpRecovery()) return false;
    markModified();
    return true;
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
    editor.underCursor = static_cast<float>(platform::getPixel(editor.cursorX, editor.cursorY));
}

std::optional<std::time_t> leftUnsavedWorkFrom() { return unsavedWorkFrom; }

int runEditor(bool recover, const std::string& recoverCommand) {
    platform::resetPage();
    platform::setIdleWork(keepRecoveryCurrent);
    resetActivity();
    bool editing = false;
    int status = 0;
    try {
        try {
            editor.loadingConfig = 1;
            noteFileTask(FileTask::readConfig, [] { editor.installPath = readInstallPath(); });
            editor.loadingConfig = 0;
            if (!recover) {
                unsavedWorkFrom = newestRecoveryTime();
                if (unsavedWorkFrom)
                    std::cerr << "unsaved work from " << clockTime(*unsavedWorkFrom) << ": " << recoverCommand << '\n';
            }
            editor.levelNum = "999";
            if (!recover || !openRecoveredLevel()) openLevel();
        } catch (const platform::Failure& f) {
            if (!handleFailure(f.number)) {
                endingError = f.number;
                return 1;
            }
            markUnmodified();
        }
        editing = true;
        // Also when a library ends the program with exit(), as on a lost display.
        if (!exitHookSet) exitHookSet = std::atexit(keepRecoveryCurrent) == 0;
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
    if (editing) keepRecoveryCurrent();
    return status;
}

}  // namespace core
