#include "core/startup.h"

#include "core/activity.h"
#include "core/config.h"
#include "core/error_handler.h"
#include "core/main_loop.h"
#include "model/model.h"
#include "levelfile/level_file.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace core {

using namespace model;

void openLevel() {
    platform::clearScreen();
    loadingLevel = 1;
    noteFileTask(FileTask::open, levelfile::readLevelFile);
}

void startEditing() {
    render::drawLevel();
    cursorStep = 10;
    cursorX = 320;
    cursorY = 240;
    drawColor = 7;
    underCursor = static_cast<float>(platform::getPixel(cursorX, cursorY));
    platform::drawLine(0, 430, 640, 430, 7);
}

namespace {

int endedBy(int number) {
    endingError = number;
    return 1;
}

}  // namespace

int runEditor() {
    platform::resetPage();
    resetActivity();
    try {
        try {
            loadingConfig = 1;
            noteFileTask(FileTask::readConfig, [] { installPath = readInstallPath(); });
            loadingConfig = 0;
            levelNum = "999";
            openLevel();
        } catch (const platform::Failure& f) {
            if (!handleFailure(f.number)) return endedBy(f.number);
        }
        for (;;) {
            try {
                startEditing();
                mainLoop();
                return 0;
            } catch (const platform::Failure& f) {
                if (!handleFailure(f.number)) return endedBy(f.number);
            }
        }
    } catch (const platform::InputEnded&) {
        return 0;
    }
}

}  // namespace core
