#pragma once
// vexoedit-headless as a child process that the test watches: how it ended,
// how long it took, its peak memory, and a kill at a chosen moment.
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace vt {

struct ChildRun {
    int status = -1;       // exit status, or 128 + the signal that ended it
    bool killed = false;   // ended by the test's deadline or kill
    double seconds = 0;
    long peakKilobytes = 0;
    std::string err;
};

// Runs the runner in the sandbox on script.keys (written from script) with
// the given arguments before the script name, state kept in the sandbox.
// Killed with SIGKILL after killAfterSeconds.
ChildRun runChild(const Sandbox& box, const std::string& script, double killAfterSeconds = 60,
                  const std::vector<std::string>& wrapper = {});

}  // namespace vt
