#pragma once
// Starting a program in a sandbox the way each system does: the sandbox's
// directory current, its state and settings directories the program's, standard input empty
// and the standard output and error into files of the sandbox.
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace vt {

// The exit status, or 128 + the signal that ended the program. `prefix` is a
// POSIX command put before the program (setpriv ...).
int runInSandbox(const Sandbox& box, const std::string& program, const std::vector<std::string>& args,
                 const std::string& outFile, const std::string& errFile, const std::string& prefix = "");

// Makes the sandbox's state and settings directories this process's own, for
// tests that run the editor in process.
void useStateOf(const Sandbox& box);

// A new, empty directory for a sandbox.
std::string newTemporaryDirectory();

// Words split at blanks: options as a test writes them in one string.
std::vector<std::string> wordsOf(const std::string& words);

}  // namespace vt
