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
// A link is followed, and the file it names is replaced; a file with other
// hard links is replaced by a new one, so those links keep the old contents.
// Owner, group and mode are kept as far as the process may set them.
void writeFileAtomically(const std::string& path, const std::string& text);

// Copies the file at `from` to `to` the way writeFileAtomically writes. False,
// with nothing written, when there is no file at `from` or it holds exactly
// `unlessItHolds`.
bool copyFileAtomically(const std::string& from, const std::string& to, const std::string& unlessItHolds);

// The error number for an errno value met while accessing path.
int errorNumberOf(int errnoValue, const std::string& path);

}  // namespace platform
