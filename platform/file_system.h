#pragma once
// The few things the editor asks of directories and of its own process, in
// the words of whichever system it runs on. Paths are UTF-8.
#include <ctime>
#include <string>
#include <vector>

#include "platform/state_dir.h"

namespace platform {

// The names in a directory, "." and ".." left out; none when it cannot be read.
std::vector<std::string> namesIn(const std::string& dir);
// True when something, even a dangling link, has that name.
bool nameTaken(const std::string& path);
// When the file was last changed; 0 when that cannot be had.
std::time_t modifiedTime(const std::string& path);
// The same in nanoseconds, which tells apart changes within one second.
long long modifiedNanoseconds(const std::string& path);
// Gives a file a new name that no file has; false when it cannot (gone,
// taken meanwhile).
bool moveToFreeName(const std::string& from, const std::string& to);
// Removes a file; one that is already gone, or cannot go, is left at that.
void removeFile(const std::string& path);
// The same two for an opened folder of the state directory, its names
// looked up from that folder.
std::vector<std::string> namesIn(const StateFolder& folder);
void removeFile(const StateFolder& folder, const std::string& name);
// The local time of t; the time zone is read once, at the first call.
std::tm localTimeOf(std::time_t t);
// The last part of a path, after its last separator ('/', and on Windows '\').
std::string lastPartOf(const std::string& path);
// All before the last part, its separator included.
std::string folderPartOf(const std::string& path);
// The path with its separators as the system writes them: '\' for '/' on
// Windows, as it is on POSIX systems; so that one folder has one name.
std::string withOwnSeparators(std::string path);
// The folder that holds path, absolute, links resolved, ending in a
// separator; empty when it is not there.
std::string absoluteFolderOf(const std::string& path);
// name (relative) in the current directory, joined as std::filesystem's
// operator/ joins them; name alone when the current directory cannot be had.
std::string inCurrentDirectory(const std::string& name);
// path made absolute from the current directory and lexically normal (one
// separator between parts, no "." or ".." parts), as std::filesystem's
// absolute(path).lexically_normal() gives it; empty when that fails.
std::string absoluteNormalPath(const std::string& path);
// The process's own number, to tell runs apart.
long processNumber();

}  // namespace platform
