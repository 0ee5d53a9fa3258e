#pragma once
// Number items of level files, read as the game reads them.
#include "platform/text_file.h"

namespace platform {

// The next number item of f; raises 62 when only blanks or nothing are left.
float readFileNumber(platform::InputFile& f);

}  // namespace platform
