#pragma once
// The last line of defence of both programs' main.
#include <functional>

namespace core {

// Runs body and gives its status. Anything it raises that nothing caught ends
// the program with one line on standard error and status 1, never an abort.
int runGuarded(const char* program, const std::function<int()>& body);

}  // namespace core
