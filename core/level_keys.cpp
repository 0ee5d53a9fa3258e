// "n", "o" and "s": a new, a loaded and a saved level.
#include "core/main_keys.h"
#include "core/activity.h"
#include "model/model.h"
#include "core/startup.h"
#include "levelfile/level_file.h"
#include "platform/page.h"
#include "platform/text_grid.h"

namespace core {

using namespace model;

namespace {

std::string askLevelNum() {
    keyTaker = KeyTaker::question;
    std::string answer = platform::inputText("Levelnum:");
    keyTaker = KeyTaker::mainLoop;
    return answer;
}

}  // namespace

PassEnd newLevel(const std::string&) {
    platform::clearScreen();
    boxCount = 0;
    pointCount = 0;
    platform::drawLine(0, 430, 640, 430, 7);
    return PassEnd::endOfPass;
}

PassEnd openLevelKey(const std::string&) {
    levelNum = askLevelNum();
    openLevel();
    startEditing();
    return PassEnd::leavePass;
}

PassEnd saveLevel(const std::string&) {
    platform::locate(1, 1);
    levelNum = askLevelNum();
    platform::locate(1, 1);
    platform::printText("              ", true);
    noteFileTask(FileTask::save, levelfile::writeLevelFile);
    return PassEnd::endOfPass;
}

}  // namespace core
