#pragma once
// Lines for the person at the terminal, through C's standard streams: the
// programs then start without iostreams' set-up.
#include <string_view>

namespace platform {

// The bytes as they are, on standard error.
void sayOnStandardError(std::string_view text);
// The bytes as they are, on standard output (buffered until the program ends or flushes).
void writeToStandardOutput(std::string_view text);

}  // namespace platform
