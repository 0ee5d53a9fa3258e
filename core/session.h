#pragma once
// A run of the editor as a whole, for callers that run it more than once in
// one process (tests, the fuzzer, benchmarks).
namespace core {

// Everything a run holds back to program start: the level and the editor,
// the page, the undo history, the modified check, the recovery copy's
// ownership and the activity a front end shows.
void resetSession();

}  // namespace core
