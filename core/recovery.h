#pragma once
// Recovery copies: the unsaved level kept in the state directory, so that
// the end of the program (or of the machine) does not take it along. The
// run's own copy is locked while the run lives; what no live run owns is
// left work, kept until it is taken up or discarded.
#include <ctime>
#include <optional>
#include <string>

namespace core {

// The left work of this install directory: its newest time and how many copies.
struct LeftWork {
    std::time_t newest = 0;
    int copies = 0;
};
std::optional<LeftWork> leftWork();

// Starts and ends keeping the run's copy; program is named in what it writes.
// At the end the copy, as it was last kept, becomes left work.
void startKeepingRecovery(const std::string& program);
void endKeepingRecovery();

// Takes up a left copy, the one of that id or else the newest intact one:
// tables, counts, extraHeader and levelNum; the copy becomes the run's own.
// Gives the time of the work taken up; nothing, with one line on stderr and
// the level as it was, when there is none or it is damaged.
std::optional<std::time_t> takeUpRecovery(const std::string& id);

// Writes the run's copy when the level is modified and differs from it, and
// removes it when the level is not modified. A failure is said once on
// stderr and changes nothing else.
void keepRecoveryCurrent();

// The run's copy is no longer its own: it stays as left work, and the next
// change starts another. For "n" and "o", once the copy is up to date.
void setRecoveryAside();
// The copy the last setRecoveryAside left, by path ("" for none), given once:
// the undo history keeps it with the step of that pass.
std::string takeCopySetAside();
// Undo of a step that set a copy aside: the copy is the run's own again and
// holds the level as it is now; nothing, when another run took it meanwhile.
void takeBackRecovery(const std::string& path);

// No copy owned, nothing said, as at program start.
void resetRecovery();

// "HH:MM" of a time, local.
std::string clockTime(std::time_t t);

}  // namespace core
