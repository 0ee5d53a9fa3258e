#pragma once
// Sequential text files. A file is read in blocks as it is taken, so memory
// stays the same whatever its length; it is written whole when it is saved.
#include <cstddef>
#include <string>

namespace platform {

// An open descriptor, closed when it goes; -1 for none.
struct OwnedDescriptor {
    int fd = -1;
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int f) : fd(f) {}
    OwnedDescriptor(OwnedDescriptor&& o) noexcept : fd(o.fd) { o.fd = -1; }
    OwnedDescriptor& operator=(OwnedDescriptor&&) = delete;
    ~OwnedDescriptor();
};

// bytes[pos..] is what has been read and not yet taken. A file held in memory
// (no source) is all in bytes.
struct InputFile {
    std::string bytes;
    std::size_t pos = 0;
    OwnedDescriptor source;
    std::string path;
};

// Opens a regular file without ever waiting on it; raises Failure with the
// error number of what went wrong (75 for what is no regular file).
InputFile openForReading(const std::string& path);

// Reads the next block once bytes[pos..] is used up; false at the end of the
// file. Raises Failure when reading fails.
bool refillInput(InputFile& f);

// True when a byte waits at f.bytes[f.pos].
inline bool moreInput(InputFile& f) { return f.pos < f.bytes.size() || refillInput(f); }

// Replaces (or creates) the file at path with text. The old file stays as it
// was unless the new one was written completely; nothing else is left behind.
void writeFileAtomically(const std::string& path, const std::string& text);

// The error number for an errno value met while accessing path.
int errorNumberOf(int errnoValue, const std::string& path);

}  // namespace platform
