#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"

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

void writeAll(int fd, const std::string& text, const std::string& path) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, path);
        }
        done += static_cast<std::size_t>(n);
    }
}

mode_t modeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The mode the saved file gets; raises, before anything is written, when the
// target is there but cannot be replaced by us.
mode_t modeForTarget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return modeForNewFile();
        fail(errno, path);
    }
    if (S_ISDIR(st.st_mode)) fail(EISDIR, path);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) fail(errno, path);
    return st.st_mode & 07777;
}

void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The new file is already in place; a directory that cannot be synced
    // (some file systems refuse) is no reason to report the save as failed.
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

OwnedDescriptor::~OwnedDescriptor() {
    if (fd >= 0) ::close(fd);
}

InputFile openForReading(const std::string& path) {
    // What is no regular file is refused before it is opened, since opening
    // some devices already does something.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) fail(errno, path);
    if (!S_ISREG(named.st_mode)) throw Failure(err::pathFileAccess);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
    const mode_t mode = modeForTarget(path);
    const std::string dir = directoryOf(path);
    const std::size_t slash = path.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    Descriptor tmp;
    std::string pattern = prefix + "." + base + ".XXXXXX";
    tmp.fd = ::mkstemp(pattern.data());
    if (tmp.fd < 0) fail(errno, path);
    tmp.removeOnClose = pattern;

    writeAll(tmp.fd, text, path);
    if (::fchmod(tmp.fd, mode) != 0) fail(errno, path);
    if (::fsync(tmp.fd) != 0) fail(errno, path);
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0) fail(errno, path);
    if (::rename(pattern.c_str(), path.c_str()) != 0) fail(errno, path);
    tmp.removeOnClose.clear();
    syncDirectory(dir);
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
        case EPERM: return err::permissionDenied;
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
