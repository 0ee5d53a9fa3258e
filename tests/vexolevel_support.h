#pragma once
// Running vexolevel the way a script does, in a test's sandbox.
#include <random>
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

// A shell command line in the sandbox, as a script would run vexolevel: the
// program is "$VEXOLEVEL", HOME and XDG_STATE_HOME are the sandbox's own.
ToolRun runShell(const Sandbox& box, const std::string& command);

// A level as the editor saves it with every box and point kind, drawn or
// not (kind 6 stored right to left, a kind-3 extra point on its first
// corner); and one with 200 boxes and 200 points.
std::string everyKindLevel();
std::string fullLevel();

// A level of random counts, kinds and values of every magnitude, as the
// editor's writer saves it.
std::string randomLevel(std::mt19937& random);

// The demo level's file.
std::string demoLevel();

}  // namespace vt
