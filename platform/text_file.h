#pragma once
// Sequential text files. A file is read in blocks as it is taken, so memory
// stays the same whatever its length; it is written whole when it is saved.
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

struct StateFolder;  // platform/state_dir.h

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

// A file whose bytes are all in memory.
InputFile inMemory(std::string bytes);

enum class Links { follow, refuse };

// Opens a regular file without ever waiting on it; raises Failure with the
// error number of what went wrong (75 for what is no regular file, and with
// Links::refuse for a symbolic link).
InputFile openForReading(const std::string& path, Links links = Links::follow);

// Reads the next block once bytes[pos..] is used up; false at the end of the
// file. Raises Failure when reading fails.
bool refillInput(InputFile& f);

// True when a byte waits at f.bytes[f.pos].
inline bool moreInput(InputFile& f) { return f.pos < f.bytes.size() || refillInput(f); }

// The whole of a file that is small by its nature; raises Failure as
// openForReading does, and with 75 when it holds more than maxBytes.
std::string readSmallFile(const std::string& path, std::size_t maxBytes, Links links = Links::follow);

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

// A file of the user's own, in a directory that is the user's own (the state
// directory): written the way writeFileAtomically writes, but always with mode
// 0600, by way of a temporary file made with O_EXCL and O_NOFOLLOW in the
// opened directory. A symbolic link of that name is replaced, never followed.
// Temporary files of such writes that were killed go with a later write in
// that directory (at most once a minute).
void writePrivateFile(const std::string& path, const std::string& text);
// Copies the file at `from` to a new private file in `folder` as
// copyFileAtomically copies, named by the first of nameFor(t, 0),
// nameFor(t, 1), ... that no file has, where t is when `from` was last
// changed (nanoseconds since 1970). The copy takes the times of `from` and,
// of its permissions, only what lets the owner read and write (POSIX mode
// bits 0600; Windows keeps its access list); what cannot be set is left.
// Gives the name; empty, with nothing written, when there is no file at
// `from` or it holds exactly `unlessItHolds`.
std::string copyToPrivateFile(const std::string& from, const StateFolder& folder,
                              const std::function<std::string(long long modified, int n)>& nameFor,
                              const std::string& unlessItHolds);

// The error number for an errno value met while accessing path.
int errorNumberOf(int errnoValue, const std::string& path);

}  // namespace platform
