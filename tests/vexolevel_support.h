#pragma once
// Running vexolevel the way a script does, in a test's sandbox.
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace vt {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// vexolevel with args, in the sandbox directory, with its own state home.
ToolRun runVexolevel(const Sandbox& box, const std::vector<std::string>& args);

// The demo level's file.
std::string demoLevel();

}  // namespace vt
