#pragma once
// What the editor did last and who takes the next key, kept as data for a
// front end that shows it beside the page. The editor itself never reads it.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace core {

// recover: a recovery copy taken up at start, `when` the time of its work.
enum class FileTask { none, readConfig, open, save, recover };

struct FileOutcome {
    FileTask task = FileTask::none;
    std::string levelNum;  // as asked for when the task ran
    std::string path;      // the file it worked on, as the system was given it
    int error = 0;         // 0 when it was done
    std::time_t when = 0;

    bool operator==(const FileOutcome&) const = default;
};

enum class KeyTaker { mainLoop, question, propertyEditor };

extern FileOutcome lastFile;
// While the level number is asked: for which task.
extern FileTask asking;
extern KeyTaker keyTaker;
extern int endingError;  // the error number that ended the program; 0 until then

// The key of the main loop's latest pass, and what the editor has to say of
// it beside the page until the next key: what an Undo or Redo did
// ("undone: box 12 placed", "nothing to redo"), or a warning at start.
extern std::string passKey;
extern std::string passNotice;
void notePassKey(const std::string& key);

// Passes of the main loop that may have changed more than the cursor and the
// drawing colour, each start of editing among them; never reset. What a front
// end shows of the level and the editor's state, those two apart, can have
// changed only when this count has.
extern std::uint64_t passesBeyondTheCursor;

// After an "o" that found no file: the level number whose content stays on the page.
extern std::string keptContentOf;

// Set by a front end to say on stderr what a failed file task was about,
// after the handler's lines; fileFailureSaid calls it once per failure,
// unless the failure is not worth a word.
extern void (*sayFileFailure)(const FileOutcome& failed);
void fileFailureSaid(bool aloud = true);

// Who takes the keys while it lives; the main loop again once it ends,
// however that is.
struct TakingKeys {
    explicit TakingKeys(KeyTaker taker) { keyTaker = taker; }
    ~TakingKeys() { keyTaker = KeyTaker::mainLoop; }
    TakingKeys(const TakingKeys&) = delete;
    TakingKeys& operator=(const TakingKeys&) = delete;
};

// Runs a file task and notes how it ended; a failure passes on unchanged.
void noteFileTask(FileTask task, const std::function<void()>& run);

void resetActivity();

}  // namespace core
