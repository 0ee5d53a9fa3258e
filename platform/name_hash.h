#pragma once
// Eight hex digits that tell names apart where the names themselves cannot
// be used whole (too long, or not fit for a file name).
#include <string>

namespace platform {

std::string shortHashOf(const std::string& name);

}  // namespace platform
