#include "core/startup.h"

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
    levelfile::readLevelFile();
}

void drawLevelPage() {
    render::drawLevel();
    platform::drawLine(0, 430, 640, 430, 7);
}

void startEditing() {
    drawLevelPage();
    cursorStep = 10;
    cursorX = 320;
    cursorY = 240;
    drawColor = 7;
    underCursor = static_cast<float>(platform::getPixel(cursorX, cursorY));
}

int runEditor() {
    platform::resetPage();
    try {
        try {
            loadingConfig = 1;
            installPath = readInstallPath();
            loadingConfig = 0;
            levelNum = "999";
            openLevel();
        } catch (const platform::Failure& f) {
            if (!handleFailure(f.number)) return 1;
        }
        for (;;) {
            try {
                startEditing();
                mainLoop();
                return 0;
            } catch (const platform::Failure& f) {
                if (!handleFailure(f.number)) return 1;
            }
        }
    } catch (const platform::InputEnded&) {
        return 0;
    }
}

}  // namespace core
