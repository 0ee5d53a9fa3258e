#include "platform/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <utility>

#include "platform/failure.h"
#include "platform/name_hash.h"
#include "platform/state_dir.h"

namespace platform {

namespace {

// The directory part of path, as the file system resolves it.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The last part of path, after its last separator.
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

[[noreturn]] void fail(int errnoValue, const std::string& path) {
    throw Failure(errorNumberOf(errnoValue, path));
}

// Only a file to be read can be missing; a missing name while writing means
// the place for the file is not there.
[[noreturn]] void failWriting(int errnoValue, const std::string& path) {
    if (errnoValue == ENOENT || errnoValue == ENOTDIR) throw Failure(err::pathNotFound);
    fail(errnoValue, path);
}

// Closes a descriptor and removes a file named for removal (in the directory
// removeIn, or by its path), whichever way the operation ends, so a failed
// save leaves no temporary file behind.
struct Descriptor {
    int fd = -1;
    int removeIn = AT_FDCWD;
    std::string removeOnClose;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
        if (!removeOnClose.empty()) ::unlinkat(removeIn, removeOnClose.c_str(), 0);
    }
};

void writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failWriting(errno, path);
        }
        done += static_cast<std::size_t>(n);
    }
}

mode_t modeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The directory of the file a save writes, opened once so that every step
// of the save looks names up from it instead of walking the whole path
// again. A directory that cannot be opened (one we may enter and write but
// not read), or a path that ends in a separator, is reached by the paths
// themselves.
struct Folder {
    int fd = AT_FDCWD;
    std::string prefix;  // what goes before a name of the folder to reach it from fd
    std::string target;  // the file's name, reached from fd

    explicit Folder(const std::string& path) {
        const std::string last = nameOf(path);
        if (!last.empty()) fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            fd = AT_FDCWD;
            prefix = path.substr(0, path.size() - last.size());
        }
        target = prefix + last;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        if (opened()) ::close(fd);
    }
    bool opened() const { return fd >= 0; }
};

// What the lookup of the target found: its stat, or the errno of not finding it.
struct Found {
    struct stat st {};
    int error = 0;
};

Found lookUp(const Folder& folder, int flags) {
    Found f;
    if (::fstatat(folder.fd, folder.target.c_str(), &f.st, flags) != 0) f.error = errno;
    return f;
}

// What the saved file takes over from the one it replaces.
struct Target {
    mode_t mode;
    bool replaces = false;
    uid_t owner = 0;
    gid_t group = 0;
};

// Raises, before anything is written, when the target is there but cannot be
// replaced by us.
Target targetOf(const Folder& folder, const Found& found, const std::string& path) {
    if (found.error == ENOENT) return {modeForNewFile()};
    if (found.error != 0) failWriting(found.error, path);
    // A device or FIFO stays what it is, as it does for a read.
    if (!S_ISREG(found.st.st_mode)) throw Failure(err::pathFileAccess);
    if (::faccessat(folder.fd, folder.target.c_str(), W_OK, AT_EACCESS) != 0) failWriting(errno, path);
    return {static_cast<mode_t>(found.st.st_mode & 07777), true, found.st.st_uid, found.st.st_gid};
}

// A save of a link saves the file it links to, so the link stays a link.
std::string throughLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) failWriting(errno, path);
        if (static_cast<std::size_t>(n) >= target.size()) failWriting(ENAMETOOLONG, path);
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    failWriting(ELOOP, path);
}

// A directory that only grows (append-only, immutable) would keep the
// temporary file of a save it cannot complete, so it is refused first.
void refuseDirectoryThatKeepsEverything(const Folder& folder, const std::string& path) {
    if (!folder.opened()) return;  // creating the temporary file reports why
    int flags = 0;
    const bool known = ::ioctl(folder.fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0) failWriting(EPERM, path);
}

// Temporary files are named by a hash of the target's name, short enough for
// any directory that holds the target, and found again by the next save.
const std::string temporaryMark = ".vexoedit-";
std::string temporaryPrefixFor(const std::string& base) { return temporaryMark + shortHashOf(base) + "-"; }
constexpr std::size_t temporaryRandomChars = 6;

// Each directory (and target) is cleaned up at most once a minute, so that a
// save costs the same however many files stand beside it.
bool cleanUpDue(const std::string& key) {
    static std::map<std::string, std::time_t> last;
    const std::time_t now = std::time(nullptr);
    const auto [it, first] = last.try_emplace(key, now);
    if (!first && now - it->second < 60) return false;
    it->second = now;
    return true;
}

// Temporary files that `ours` names, left by writes that were killed; a
// minute old at least, so a write running at this moment keeps its own.
void removeStaleTemporaries(int dirFd, const std::function<bool(const std::string&)>& ours) {
    const int listed = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!d) {
        if (listed >= 0) ::close(listed);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        if (!ours(e->d_name)) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime < 60) continue;
        ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(d);
}

// A new temporary file whose name (in name) is prefix and random letters,
// looked up from dirFd; made with O_EXCL and O_NOFOLLOW, so that nothing
// planted in its place is followed or written.
int makeTemporary(int dirFd, const std::string& prefix, std::string& name, mode_t mode) {
    static std::mt19937 random(std::random_device{}());
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (std::size_t k = 0; k < temporaryRandomChars; ++k) name += letters[random() % (sizeof letters - 1)];
        const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Owner and group as far as we may set them; a plain user can often only
// keep the group.
void keepOwner(int fd, const Target& t) {
    if (::fchown(fd, t.owner, t.group) == 0) return;
    [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), t.group);
}

// Replaces (or creates) the file at path, found in folder, with what fill
// writes into a new file, by renaming that file over it once it is complete.
void replaceIn(const Folder& folder, const Found& found, const std::string& path,
               const std::function<void(int fd, const std::string& path)>& fill) {
    const Target target = targetOf(folder, found, path);
    const std::string prefix = temporaryPrefixFor(nameOf(path));
    refuseDirectoryThatKeepsEverything(folder, path);
    if (folder.opened() && cleanUpDue(directoryOf(path) + '\0' + prefix)) {
        removeStaleTemporaries(folder.fd, [&prefix](const std::string& name) {
            return name.size() == prefix.size() + temporaryRandomChars && name.compare(0, prefix.size(), prefix) == 0;
        });
    }

    // Made with the mode it is to have, so that most saves need not set it.
    Descriptor tmp;
    std::string name;
    tmp.fd = makeTemporary(folder.fd, folder.prefix + prefix, name, target.mode & 0777);
    if (tmp.fd < 0) failWriting(errno, path);
    tmp.removeIn = folder.fd;
    tmp.removeOnClose = name;

    fill(tmp.fd, path);
    struct stat made {};
    if (::fstat(tmp.fd, &made) != 0) failWriting(errno, path);
    if (target.replaces && (made.st_uid != target.owner || made.st_gid != target.group)) keepOwner(tmp.fd, target);
    // After the owner: a change of owner may clear the set-id bits. The new
    // file has none of those, so made's mode is still what it has.
    if ((made.st_mode & 07777) != target.mode && ::fchmod(tmp.fd, target.mode) != 0) failWriting(errno, path);
    if (::fsync(tmp.fd) != 0) failWriting(errno, path);
    const int fd = std::exchange(tmp.fd, -1);
    if (::close(fd) != 0) failWriting(errno, path);
    if (::renameat(folder.fd, name.c_str(), folder.fd, folder.target.c_str()) != 0) failWriting(errno, path);
    tmp.removeOnClose.clear();
    // The new file is already in place; a directory that cannot be synced
    // (some file systems refuse) is no reason to report the save as failed.
    if (folder.opened()) ::fsync(folder.fd);
}

// Replaces (or creates) the file at path with what fill writes into a new
// file. Most saves name a regular file or nothing, so one lookup tells both
// that it is no link and what it is.
void replaceFile(const std::string& requested, const std::function<void(int fd, const std::string& path)>& fill) {
    {
        const Folder folder(requested);
        const Found found = lookUp(folder, AT_SYMLINK_NOFOLLOW);
        if (found.error != 0 || !S_ISLNK(found.st.st_mode)) return replaceIn(folder, found, requested, fill);
    }
    const std::string path = throughLinks(requested);
    const Folder folder(path);
    replaceIn(folder, lookUp(folder, 0), path, fill);
}

// The source of a copy, not even opened when it is no regular file: opening
// some devices does something. Closed when it goes.
struct CopySource {
    Descriptor file;
    const std::string& path;
    std::size_t size = 0;
    long long modified = 0;  // nanoseconds since 1970
    char buf[65536];

    explicit CopySource(const std::string& p) : path(p) {}

    // False when there is no file at path.
    bool open() {
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0) {
            if (errno == ENOENT) return false;
            fail(errno, path);
        }
        if (!S_ISREG(named.st_mode)) throw Failure(err::pathFileAccess);
        file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (file.fd < 0) {
            if (errno == ENOENT) return false;
            fail(errno, path);
        }
        struct stat st {};
        if (::fstat(file.fd, &st) != 0) fail(errno, path);
        if (!S_ISREG(st.st_mode)) throw Failure(err::pathFileAccess);
        size = static_cast<std::size_t>(st.st_size);
        modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return true;
    }
    std::size_t readSome() {
        for (;;) {
            const ssize_t n = ::read(file.fd, buf, sizeof buf);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) fail(errno, path);
        }
    }
    // Whether the file holds exactly these bytes; reads from the start again after.
    bool holds(const std::string& bytes) {
        if (size != bytes.size()) return false;
        std::string held;
        for (std::size_t n; held.size() <= bytes.size() && (n = readSome()) > 0;) held.append(buf, n);
        if (::lseek(file.fd, 0, SEEK_SET) != 0) fail(errno, path);
        return held == bytes;
    }
    void copyTo(int fd, const std::string& target) {
        for (std::size_t n; (n = readSome()) > 0;) writeAll(fd, buf, n, target);
    }
};

// Writes a file in the directory dirFd (`dir`, up to its last separator),
// one of the user's own, through a private temporary file, and gives it the
// name nameFor(0). With fresh, a file already of a name is kept: the file
// takes the first of nameFor(0), nameFor(1), ... that is free. Gives the name.
std::string replacePrivateFileIn(int dirFd, const std::string& dir, const std::function<std::string(int)>& nameFor, bool fresh,
                                 const std::function<void(int fd)>& fill) {
    std::string name = nameFor(0);
    if (cleanUpDue(directoryOf(dir + name))) {
        removeStaleTemporaries(dirFd, [](const std::string& n) {
            return n.size() == temporaryPrefixFor("").size() + temporaryRandomChars && n.starts_with(temporaryMark);
        });
    }
    std::string temporary;
    Descriptor tmp;
    tmp.fd = makeTemporary(dirFd, temporaryPrefixFor(name), temporary, 0600);
    if (tmp.fd < 0) failWriting(errno, dir + name);
    tmp.removeIn = dirFd;
    tmp.removeOnClose = temporary;
    fill(tmp.fd);
    if (::fsync(tmp.fd) != 0) failWriting(errno, dir + name);
    const int fd = std::exchange(tmp.fd, -1);
    if (::close(fd) != 0) failWriting(errno, dir + name);
    // A name taken is found by the rename itself, which never replaces it.
    const unsigned flags = fresh ? RENAME_NOREPLACE : 0;
    for (int n = 1; ::renameat2(dirFd, temporary.c_str(), dirFd, name.c_str(), flags) != 0; ++n) {
        if (errno != EEXIST) failWriting(errno, dir + name);
        if (!fresh || n > 10000) throw Failure(err::pathFileAccess);
        name = nameFor(n);
    }
    tmp.removeOnClose.clear();
    ::fsync(dirFd);
    return name;
}

void replacePrivateFile(const std::string& path, const std::function<void(int fd)>& fill) {
    Descriptor folder;
    folder.fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder.fd < 0) failWriting(errno, path);
    const std::string name = nameOf(path);
    replacePrivateFileIn(folder.fd, path.substr(0, path.size() - name.size()), [&name](int) { return name; }, false, fill);
}

// Gives the file at `to` the times the file at `from` has now, after it was
// read, and of its permissions only the owner's read and write.
void keepTimesAndOwnersAccess(int from, int to) {
    struct stat st {};
    if (::fstat(from, &st) != 0) return;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(to, times);
    ::fchmod(to, st.st_mode & 0600);
}

}  // namespace

OwnedDescriptor::~OwnedDescriptor() {
    if (fd >= 0) ::close(fd);
}

InputFile openForReading(const std::string& path, Links links) {
    // What is no regular file is refused before it is opened, since opening
    // some devices already does something.
    const bool follow = links == Links::follow;
    struct stat named {};
    if ((follow ? ::stat(path.c_str(), &named) : ::lstat(path.c_str(), &named)) != 0) fail(errno, path);
    if (!S_ISREG(named.st_mode)) throw Failure(err::pathFileAccess);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) fail(errno, path);
    InputFile f;
    f.source.fd = fd;
    f.path = path;
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail(errno, path);
    // Non-blocking and checked again, in case the name was swapped meanwhile.
    if (!S_ISREG(st.st_mode)) throw Failure(err::pathFileAccess);
    return f;
}

bool refillInput(InputFile& f) {
    constexpr std::size_t blockSize = 65536;
    if (f.source.fd < 0) return false;
    f.pos = 0;
    // A block on the stack, not one cleared in the bytes first: a small file
    // then costs only what it holds.
    char block[blockSize];
    for (;;) {
        const ssize_t n = ::read(f.source.fd, block, blockSize);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            f.bytes.clear();
            fail(errno, f.path);
        }
        f.bytes.assign(block, static_cast<std::size_t>(n));
        return n > 0;
    }
}

void writeFileAtomically(const std::string& path, const std::string& text) {
    replaceFile(path, [&text](int fd, const std::string& target) { writeAll(fd, text.data(), text.size(), target); });
}

bool copyFileAtomically(const std::string& from, const std::string& to, const std::string& unlessItHolds) {
    CopySource source(from);
    if (!source.open() || source.holds(unlessItHolds)) return false;
    replaceFile(to, [&](int fd, const std::string& target) { source.copyTo(fd, target); });
    return true;
}

void writePrivateFile(const std::string& path, const std::string& text) {
    replacePrivateFile(path, [&](int fd) { writeAll(fd, text.data(), text.size(), path); });
}

std::string copyToPrivateFile(const std::string& from, const StateFolder& folder,
                              const std::function<std::string(long long modified, int n)>& nameFor,
                              const std::string& unlessItHolds) {
    CopySource source(from);
    if (!source.open() || source.holds(unlessItHolds)) return "";
    const std::string first = nameFor(source.modified, 0);
    const auto named = [&](int n) { return n == 0 ? first : nameFor(source.modified, n); };
    // Times and mode are set before the copy is synced and renamed, so they are as durable as its bytes.
    const auto fill = [&](int fd) {
        source.copyTo(fd, folder.path + first);
        keepTimesAndOwnersAccess(source.file.fd, fd);
    };
    return replacePrivateFileIn(folder.opened.fd, folder.path, named, true, fill);
}

int errorNumberOf(int errnoValue, const std::string& path) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR: {
            struct stat st {};
            const bool parentThere = ::stat(directoryOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            return parentThere ? err::fileNotFound : err::pathNotFound;
        }
        case EACCES:
        case EPERM:
        case EROFS: return err::permissionDenied;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ: return err::badFileName;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return err::diskFull;
        case EMFILE:
        case ENFILE: return err::tooManyFiles;
        case EIO: return err::deviceIO;
        case ENXIO:
        case ENODEV: return err::deviceUnavailable;
        default: return err::pathFileAccess;
    }
}

}  // namespace platform
