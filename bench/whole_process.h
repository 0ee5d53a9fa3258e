#pragma once
// The headless runner as a whole process: a long key script beside the
// same binary on an empty one, run in turn.
#include <string>
#include <vector>

#include "bench/interleaved.h"

namespace bench {

// One run: wall time and peak resident memory.
struct ProcessCost {
    double seconds;
    double megabytes;
};

struct WholeProcess {
    int keys;
    // The script's run minus the empty one's, pair by pair.
    Spread extraSeconds, extraMegabytes;
    ProcessCost empty;  // medians of the empty script's runs
};

WholeProcess measureWholeProcess(const std::string& headlessBinary, int keys);

// The binary once on the script (a path), in dir.
ProcessCost runProcess(const std::string& binary, const std::string& script, const std::string& dir);

// The command run once, its output to /dev/null: its wall time in seconds.
// Raised when it cannot start or does not end with status 0.
double runCommand(const std::vector<std::string>& command);

}  // namespace bench
