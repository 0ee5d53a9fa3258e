#pragma once
// Sequential text files. A file is read whole when it is opened and written
// whole when it is saved, so no file stays open between operations.
#include <cstddef>
#include <string>

namespace platform {

struct InputFile {
    std::string bytes;
    std::size_t pos = 0;
};

// Raises Failure with the error number of what went wrong.
InputFile openForReading(const std::string& path);

// Replaces (or creates) the file at path with text. The old file stays as it
// was unless the new one was written completely; nothing else is left behind.
void writeFileAtomically(const std::string& path, const std::string& text);

// The error number for an errno value met while accessing path.
int errorNumberOf(int errnoValue, const std::string& path);

}  // namespace platform
