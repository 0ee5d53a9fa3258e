/*
 * Answers the editor's questions about files and folders with POSIX and Linux calls. Failures come
 * back as an empty result, 0 or false, or are ignored when removing, so callers get no reason for
 * them. Folders are reached either by path or, for a StateFolder, through its open descriptor. The
 * path functions at the end work mostly on the text and ask the system only for the current
 * directory or to resolve links.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace platform {

namespace {

// Empty when it cannot be had.
std::string currentDirectory() {
    // The length is not known beforehand, so the buffer doubles (256, 512, ...) while getcwd
    // reports ERANGE; another error gives up.
    std::string dir(256, '\0');
    while (!::getcwd(dir.data(), dir.size())) {
        if (errno != ERANGE) return "";
        dir.resize(dir.size() * 2);
    }
    // Drops the unused zero bytes, which would otherwise count as part of the string.
    dir.resize(std::strlen(dir.c_str()));
    return dir;
}

// dir must not be empty, since back() needs a character; both callers make sure of that. The root
// "/" gets no second slash.
std::string joined(const std::string& dir, const std::string& name) { return dir.back() == '/' ? dir + name : dir + '/' + name; }

// An absolute path that lexical normalisation leaves as it is: no empty
// part but a last one (a trailing separator), no "." or ".." part.
bool lexicallyNormal(const std::string& path) {
    // Starts after the leading slash and lets from reach the size, so that a trailing slash yields
    // one last empty part. "/a/b/" passes; "/a//b" fails at its empty part in the middle.
    for (std::size_t from = 1; from <= path.size();) {
        const std::size_t end = std::min(path.find('/', from), path.size());
        const std::string_view part(path.data() + from, end - from);
        if (part == "." || part == ".." || (part.empty() && end < path.size())) return false;
        from = end + 1;
    }
    return true;
}

}  // namespace

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    return names;
}

bool nameTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::time_t modifiedTime(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

long long modifiedNanoseconds(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    // Widened before the multiplication, so that the product is computed in long long whatever the
    // width of time_t.
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool moveToFreeName(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

void removeFile(const std::string& path) { ::unlink(path.c_str()); }

std::vector<std::string> namesIn(const StateFolder& folder) {
    std::vector<std::string> names;
    // Read from the start with the folder's own descriptor: no second open.
    if (::lseek(folder.opened.fd, 0, SEEK_SET) != 0) return names;
    // Aligned because the records are read in place through a dirent64 pointer.
    alignas(dirent64) char block[32768];
    // Each call fills the block with as many whole records as fit. Both the end of the folder (0)
    // and an error (-1) end the loop, and the names gathered so far are returned.
    for (ssize_t n; (n = ::getdents64(folder.opened.fd, block, sizeof block)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(block + at);
            // Records vary in length, so each one tells where the next begins.
            at += e->d_reclen;
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
    }
    return names;
}

void removeFile(const StateFolder& folder, const std::string& name) {
    ::unlinkat(folder.opened.fd, name.c_str(), 0);
}

std::tm localTimeOf(std::time_t t) {
    // localtime_r, unlike localtime, does not look at the zone's file again at every call.
    static const bool zoneRead = (::tzset(), true);
    (void)zoneRead;
    std::tm local{};
    ::localtime_r(&t, &local);
    return local;
}

std::string lastPartOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes as many characters as the last part has: "/a/b.txt" gives "/a/", and a bare name gives
// an empty string.
std::string folderPartOf(const std::string& path) { return path.substr(0, path.size() - lastPartOf(path).size()); }

std::string withOwnSeparators(std::string path) { return path; }

std::string absoluteFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "x" gives ".", "/x" gives "/" and "/a/x" gives "/a".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // Given a null buffer, realpath allocates the result itself, so it is copied and then freed
    // here. It fails when the folder does not exist.
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) return "";
    std::string absolute = real;
    std::free(real);
    return absolute.ends_with('/') ? absolute : absolute + "/";
}

std::string inCurrentDirectory(const std::string& name) {
    const std::string dir = currentDirectory();
    return dir.empty() ? name : joined(dir, name);
}

// The library's own way only for the paths it would change: it is much code
// to bring in at every start for a path that is already normal.
std::string absoluteNormalPath(const std::string& path) {
    if (path.empty()) return "";
    const std::string dir = path[0] == '/' ? "" : currentDirectory();
    // Without a current directory a relative path cannot be joined here and goes on to the library
    // call, whose error code then decides.
    if (path[0] == '/' || !dir.empty()) {
        std::string whole = path[0] == '/' ? path : joined(dir, path);
        if (lexicallyNormal(whole)) return whole;
    }
    std::error_code ec;
    std::string normal = std::filesystem::absolute(path, ec).lexically_normal().string();
    return ec ? "" : normal;
}

long processNumber() { return static_cast<long>(::getpid()); }

}  // namespace platform
