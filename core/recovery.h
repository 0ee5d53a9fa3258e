#pragma once
// Recovery copies: the unsaved level kept in the state directory, so that
// the end of the program (or of the machine) does not take it along.
#include <ctime>
#include <optional>
#include <string>

namespace core {

// The time of the newest copy left for this install directory, if any.
std::optional<std::time_t> newestRecoveryTime();

// Takes up the newest copy for this install directory: tables, counts,
// extraHeader and levelNum; the run owns the copy from then on. False, with
// one line on stderr and the level as it was, when there is none or it is
// damaged.
bool takeUpRecovery();

// Writes the run's copy when the level is modified and differs from it, and
// removes it when the level is not modified. A failure is said once on
// stderr and changes nothing else.
void keepRecoveryCurrent();

// "HH:MM" of a time, local.
std::string clockTime(std::time_t t);

}  // namespace core
