#include "core/activity.h"

#include "model/model.h"
#include "platform/failure.h"

namespace core {

FileOutcome lastFile;
KeyTaker keyTaker = KeyTaker::mainLoop;
int endingError = 0;
std::string boxStartedWith;
std::string passKey;
std::string historyNotice;

void notePassKey(const std::string& key) {
    passKey = key;
    historyNotice.clear();
}

void noteFileTask(FileTask task, const std::function<void()>& run) {
    lastFile = {task, model::editor.levelNum, 0, 0};
    try {
        run();
    } catch (const platform::Failure& f) {
        lastFile.error = f.number;
        lastFile.when = std::time(nullptr);
        throw;
    }
    lastFile.when = std::time(nullptr);
}

void resetActivity() {
    lastFile = {};
    keyTaker = KeyTaker::mainLoop;
    endingError = 0;
    boxStartedWith.clear();
    passKey.clear();
    historyNotice.clear();
}

}  // namespace core
