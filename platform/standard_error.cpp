/*
 * Writes text to C's standard streams by its length, needing no terminating zero and adding no
 * newline.
 */
#include "platform/standard_error.h"

#include <cstdio>

namespace platform {

void sayOnStandardError(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

void writeToStandardOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace platform
