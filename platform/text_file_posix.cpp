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

namespace platform {

namespace {

// The directory part of path, as the file system resolves it.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

[[noreturn]] void fail(int errnoValue, const std::string& path) {
    throw Failure(errorNumberOf(errnoValue, path));
}

// Only a file to be read can be missing; a missing name while writing means
// the place for the file is not there.
[[noreturn]] void failWriting(int errnoValue, const std::string& path) {
    if (errnoValue == ENOENT || errnoValue == ENOTDIR) throw Failure(err::pathNotFound);
    fail(errnoValue, path);
}

// Closes a descriptor and removes a file named for removal, whichever way the
// operation ends, so a failed save leaves no temporary file behind.
struct Descriptor {
    int fd = -1;
    std::string removeOnClose;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
        if (!removeOnClose.empty()) ::unlink(removeOnClose.c_str());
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

// What the saved file takes over from the one it replaces.
struct Target {
    mode_t mode;
    bool replaces = false;
    uid_t owner = 0;
    gid_t group = 0;
};

// Raises, before anything is written, when the target is there but cannot be
// replaced by us.
Target targetOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {modeForNewFile()};
        failWriting(errno, path);
    }
    // A device or FIFO stays what it is, as it does for a read.
    if (!S_ISREG(st.st_mode)) throw Failure(err::pathFileAccess);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) failWriting(errno, path);
    return {static_cast<mode_t>(st.st_mode & 07777), true, st.st_uid, st.st_gid};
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
void refuseDirectoryThatKeepsEverything(const std::string& dir, const std::string& path) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;  // creating the temporary file reports why
    int flags = 0;
    const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    if (known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0) failWriting(EPERM, path);
}

// Temporary files are named by a hash of the target's name, short enough for
// any directory that holds the target, and found again by the next save.
const std::string temporaryMark = ".vexoedit-";
std::string temporaryPrefixFor(const std::string& base) { return temporaryMark + shortHashOf(base) + "-"; }
constexpr std::size_t temporaryRandomChars = 6;  // mkstemp's XXXXXX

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

void removeStaleTemporaries(const std::string& dir, const std::string& prefix) {
    if (!cleanUpDue(dir + '\0' + prefix)) return;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    removeStaleTemporaries(fd, [&prefix](const std::string& name) {
        return name.size() == prefix.size() + temporaryRandomChars && name.compare(0, prefix.size(), prefix) == 0;
    });
    ::close(fd);
}

// Owner and group as far as we may set them; a plain user can often only
// keep the group.
void keepOwner(int fd, const Target& t) {
    if (!t.replaces || ::fchown(fd, t.owner, t.group) == 0) return;
    [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), t.group);
}

void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The new file is already in place; a directory that cannot be synced
    // (some file systems refuse) is no reason to report the save as failed.
    ::fsync(fd);
    ::close(fd);
}

// Replaces (or creates) the file at path with what fill writes into a new
// file, by renaming that file over it once it is complete.
void replaceFile(const std::string& requested, const std::function<void(int fd, const std::string& path)>& fill) {
    const std::string path = throughLinks(requested);
    const Target target = targetOf(path);
    const std::string dir = directoryOf(path);
    const std::size_t slash = path.rfind('/');
    const std::string inDir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string prefix = temporaryPrefixFor(slash == std::string::npos ? path : path.substr(slash + 1));
    refuseDirectoryThatKeepsEverything(dir, path);
    removeStaleTemporaries(dir, prefix);

    Descriptor tmp;
    std::string name = inDir + prefix + std::string(temporaryRandomChars, 'X');
    tmp.fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (tmp.fd < 0) failWriting(errno, path);
    tmp.removeOnClose = name;

    fill(tmp.fd, path);
    keepOwner(tmp.fd, target);
    // After the owner: a change of owner may clear the set-id bits.
    if (::fchmod(tmp.fd, target.mode) != 0) failWriting(errno, path);
    if (::fsync(tmp.fd) != 0) failWriting(errno, path);
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0) failWriting(errno, path);
    if (::rename(name.c_str(), path.c_str()) != 0) failWriting(errno, path);
    tmp.removeOnClose.clear();
    syncDirectory(dir);
}

// The source of a copy, not even opened when it is no regular file: opening
// some devices does something. Closed when it goes.
struct CopySource {
    Descriptor file;
    const std::string& path;
    std::size_t size = 0;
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

// A temporary file in the opened directory, made with O_EXCL and O_NOFOLLOW,
// so that nothing planted in its place is followed or written; its name in
// name.
int makePrivateTemporary(int dirFd, const std::string& prefix, std::string& name) {
    static std::mt19937 random(std::random_device{}());
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (std::size_t k = 0; k < temporaryRandomChars; ++k) name += letters[random() % (sizeof letters - 1)];
        const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the file at path, in a directory of the user's own, through a
// private temporary file; with fresh, a file already of that name is kept and
// the write refused.
void replacePrivateFile(const std::string& path, bool fresh, const std::function<void(int fd)>& fill) {
    const std::string dir = directoryOf(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    Descriptor folder;
    folder.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder.fd < 0) failWriting(errno, path);
    if (cleanUpDue(dir)) {
        removeStaleTemporaries(folder.fd, [](const std::string& n) {
            return n.size() == temporaryPrefixFor("").size() + temporaryRandomChars && n.starts_with(temporaryMark);
        });
    }
    std::string temporary;
    Descriptor tmp;
    tmp.fd = makePrivateTemporary(folder.fd, temporaryPrefixFor(name), temporary);
    if (tmp.fd < 0) failWriting(errno, path);
    try {
        fill(tmp.fd);
    } catch (...) {
        ::unlinkat(folder.fd, temporary.c_str(), 0);
        throw;
    }
    if (::fsync(tmp.fd) != 0 || ::close(tmp.fd) != 0) {
        tmp.fd = -1;
        ::unlinkat(folder.fd, temporary.c_str(), 0);
        failWriting(errno, path);
    }
    tmp.fd = -1;
    const unsigned flags = fresh ? RENAME_NOREPLACE : 0;
    if (::renameat2(folder.fd, temporary.c_str(), folder.fd, name.c_str(), flags) != 0) {
        const int e = errno;
        ::unlinkat(folder.fd, temporary.c_str(), 0);
        if (e == EEXIST) throw Failure(err::pathFileAccess);
        failWriting(e, path);
    }
    ::fsync(folder.fd);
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
    f.bytes.resize(blockSize);
    f.pos = 0;
    for (;;) {
        const ssize_t n = ::read(f.source.fd, f.bytes.data(), blockSize);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            f.bytes.clear();
            fail(errno, f.path);
        }
        f.bytes.resize(static_cast<std::size_t>(n));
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
    replacePrivateFile(path, false, [&](int fd) { writeAll(fd, text.data(), text.size(), path); });
}

bool copyToPrivateFile(const std::string& from, const std::string& to, const std::string& unlessItHolds) {
    CopySource source(from);
    if (!source.open() || source.holds(unlessItHolds)) return false;
    replacePrivateFile(to, true, [&](int fd) { source.copyTo(fd, to); });
    return true;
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
