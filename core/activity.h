#pragma once
// What the editor did last and who takes the next key, kept as data for a
// front end that shows it beside the page. The editor itself never reads it.
#include <ctime>
#include <functional>
#include <string>

namespace core {

// recover: a recovery copy taken up at start, `when` the time of its work.
enum class FileTask { none, readConfig, open, save, recover };

struct FileOutcome {
    FileTask task = FileTask::none;
    std::string levelNum;  // as asked for when the task ran
    int error = 0;         // 0 when it was done
    std::time_t when = 0;
};

enum class KeyTaker { mainLoop, question, propertyEditor };

extern FileOutcome lastFile;
extern KeyTaker keyTaker;
extern int endingError;  // the error number that ended the program; 0 until then

// Runs a file task and notes how it ended; a failure passes on unchanged.
void noteFileTask(FileTask task, const std::function<void()>& run);

void resetActivity();

}  // namespace core
