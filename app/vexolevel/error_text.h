#pragma once
#include <string>

namespace vexolevel {

// An error number in words, with the number: "file not found (error 53)".
std::string errorText(int number);

}  // namespace vexolevel
