#pragma once
// The headless runner as a whole process: a long key script beside the
// same binary on an empty one.
#include <string>

namespace bench {

struct ProcessCost {
    double seconds;    // wall time, median of runs
    double megabytes;  // peak resident memory, largest of runs
};

struct WholeProcess {
    int keys;
    ProcessCost script, empty;
};

WholeProcess measureWholeProcess(const std::string& headlessBinary, int keys);

// The binary on the script (a path), in dir, `times` times.
ProcessCost runProcess(const std::string& binary, const std::string& script, const std::string& dir, int times);

}  // namespace bench
