#pragma once
// The recovery copies in the state directory, as files: their form, who owns
// them, and moving, removing and listing them. A run owns a copy while it
// holds the lock beside it; a copy without a live owner is left work.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace core {

// A copy of left work for this install directory.
struct LeftCopy {
    std::string id;  // what --recover=ID names
    std::string path;
    std::time_t time = 0;  // when the work was last kept; the file's time for a damaged copy
    bool damaged = false;
    std::string levelNum, levelBytes, program;  // levelNum also of many a damaged copy
    int boxes = 0, points = 0;
    long long written = 0;  // the file's time in nanoseconds: which of one second is newer
};

// The copies of the install directory that no live run owns, newest first.
// Without their level bytes when only their times and counts are wanted: a
// state directory may hold thousands of copies.
enum class CopyBytes { kept, dropped };
std::vector<LeftCopy> leftCopies(CopyBytes bytes = CopyBytes::kept);

// A copy's bytes from what it holds.
std::string copyBody(const std::string& levelNum, const std::string& levelBytes);
std::string copyTail(std::time_t time, const std::string& program);

// A name of this run's own, locked until it is let go. Raises Failure when
// the state directory cannot be had.
struct OwnName {
    std::string path;
    int lock = -1;
};
OwnName claimOwnName();
// Unlocks the name: its copy, if any, becomes left work.
void letGo(OwnName& name);
// Removes the copy at the name and lets the name go.
void removeOwn(OwnName& name);

// Moves the left copy at `path` to the run's own name; false when another
// run took it first.
bool moveTo(const std::string& path, const OwnName& name);
// Removes a left copy.
void discard(const LeftCopy& copy);

// Of the left copies, only the newest keptCopies younger than keptDays stay.
constexpr int keptCopies = 50;
constexpr int keptDays = 30;
void removeOldCopies();

}  // namespace core
