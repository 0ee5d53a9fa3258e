#include "platform/state_dir.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/text_file.h"

namespace platform {

namespace {

// Every missing directory from the top down, made private to the user; the
// ones already there are the user's choice and taken as they are.
void makeDirectories(const std::string& dir) {
    for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
        if (::mkdir(dir.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            throw Failure(errorNumberOf(errno, dir.substr(0, slash)));
    }
}

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Taken once: the process never changes who it runs as.
uid_t ownUser() {
    static const uid_t user = ::geteuid();
    return user;
}

int openFolderAt(int parent, const std::string& name) {
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder `name` in the open folder parent (made 0700 when missing), as
// an open descriptor, once it has shown itself to be the user's own.
int openOwnFolder(int parent, const std::string& name, const std::string& path) {
    // Opened first: a save finds its folders there, and only what is missing is made.
    int fd = openFolderAt(parent, name);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) throw Failure(errorNumberOf(errno, path));
        fd = openFolderAt(parent, name);
    }
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR) throw StateDirectoryDistrusted(path + " is a symbolic link or no directory");
        throw Failure(errorNumberOf(errno, path));
    }
    OwnedDescriptor folder(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Failure(errorNumberOf(errno, path));
    if (st.st_uid != ownUser()) throw StateDirectoryDistrusted(path + " belongs to user " + std::to_string(st.st_uid));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw StateDirectoryDistrusted(path + " may be written by others (mode " + modeText(st.st_mode) + ")");
    return std::exchange(folder.fd, -1);
}

bool ownAndPrivate(const struct stat& st) { return st.st_uid == ownUser() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

// The folder `inside` of the base, `parts` folders deep, opened in one step
// that follows no link on the way, when it and each folder above it up to
// the state directory are the user's own and private, as the walk part by
// part would find them. They are looked at upwards from the folder opened,
// so what was checked is what holds it. -1 when anything is otherwise (or
// the system cannot open so): the walk then makes what is missing and says
// what is wrong.
int openCheckedAtOnce(int base, const std::string& inside, int parts) {
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    OwnedDescriptor folder(static_cast<int>(::syscall(SYS_openat2, base, inside.c_str(), &how, sizeof how)));
    if (folder.fd < 0) return -1;
    struct stat st {};
    if (::fstat(folder.fd, &st) != 0 || !ownAndPrivate(st)) return -1;
    std::string up = "..";
    for (int above = 1; above < parts; ++above, up += "/..")
        if (::fstatat(folder.fd, up.c_str(), &st, 0) != 0 || !ownAndPrivate(st)) return -1;
    return std::exchange(folder.fd, -1);
}

// The base directory opened; what of it is missing is made first.
int openBase(const std::string& base) {
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) return fd;
    makeDirectories(base);
    fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw Failure(errorNumberOf(errno, base));
    return fd;
}

// $variable, or $HOME/underHome, ending in '/'; empty when neither is set.
std::string baseDirectory(const char* variable, const char* underHome) {
    // Only an absolute path counts, as the base directory rules say.
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return std::string(xdg) + "/";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/" + underHome + "/";
    return "";
}

}  // namespace

StateFolder openStateFolder(const std::string& sub) {
    const std::string base = baseDirectory("XDG_STATE_HOME", ".local/state");
    if (base.empty()) throw Failure(err::pathNotFound);
    StateFolder folder{base, OwnedDescriptor(openBase(base))};
    std::vector<std::string> parts;
    const std::string inside = "vexoedit/" + sub + (sub.empty() ? "" : "/");
    for (std::size_t from = 0, slash; (slash = inside.find('/', from)) != std::string::npos; from = slash + 1)
        if (slash != from) parts.push_back(inside.substr(from, slash - from));
    std::string relative;
    for (const std::string& part : parts) relative.append(part).push_back('/');
    // A save finds its folders there and as they should be: one step.
    if (OwnedDescriptor opened(openCheckedAtOnce(folder.opened.fd, relative, static_cast<int>(parts.size()))); opened.fd >= 0) {
        std::swap(folder.opened.fd, opened.fd);
        folder.path += relative;
        return folder;
    }
    for (const std::string& name : parts) {
        folder.path.append(name).push_back('/');
        OwnedDescriptor next(openOwnFolder(folder.opened.fd, name, folder.path));
        std::swap(folder.opened.fd, next.fd);
    }
    return folder;
}

std::string stateDirectory(const std::string& sub) { return openStateFolder(sub).path; }

std::string configDirectoryName() {
    const std::string base = baseDirectory("XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base + "vexoedit/";
}

std::string configDirectory() {
    const std::string dir = configDirectoryName();
    if (dir.empty()) throw Failure(err::pathNotFound);
    makeDirectories(dir);
    return dir;
}

}  // namespace platform
