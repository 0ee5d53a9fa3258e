#include "core/recovery_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/state_dir.h"
#include "platform/text_file.h"

namespace core {

namespace {

// A copy is a first line, then fields "name length\n" followed by that many
// bytes and a line end, so that any bytes of a path or level number fit.
const std::string firstLine = "vexoedit recovery copy\n";
// Far more than a level, its install path and its number ever take.
constexpr std::size_t maxCopyBytes = 1 << 20;
const std::string copyPrefix = "recovery-", copySuffix = ".txt", lockPrefix = "lock-";

std::string field(const std::string& name, const std::string& value) {
    return name + " " + std::to_string(value.size()) + "\n" + value + "\n";
}

// The value of the field `name` at pos, which moves past it; nothing when the
// bytes there are not that field.
std::optional<std::string> fieldAt(const std::string& s, std::size_t& pos, const std::string& name) {
    const std::string head = name + " ";
    if (s.compare(pos, head.size(), head) != 0) return std::nullopt;
    std::size_t p = pos + head.size(), length = 0, digits = 0;
    for (; p < s.size() && s[p] >= '0' && s[p] <= '9' && digits < 12; ++p, ++digits) length = length * 10 + (s[p] - '0');
    if (digits == 0 || p >= s.size() || s[p] != '\n' || s.size() - p - 1 < length + 1) return std::nullopt;
    std::string value = s.substr(p + 1, length);
    if (s[p + 1 + length] != '\n') return std::nullopt;
    pos = p + 2 + length;
    return value;
}

std::optional<std::time_t> timeOf(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::time_t t = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        t = t * 10 + (c - '0');
    }
    return t;
}

// Counts of level bytes as the editor reads them; nothing when they do not read.
std::optional<std::pair<int, int>> countsOf(const std::string& bytes) {
    const model::Level before = model::level;
    std::optional<std::pair<int, int>> counts;
    try {
        levelfile::readLevelText(bytes);
        counts = std::pair{static_cast<int>(model::level.boxCount), static_cast<int>(model::level.pointCount)};
    } catch (const platform::Failure&) {
    }
    model::level = before;
    return counts;
}

// Fills c from a copy's bytes; false when they are not for this install directory.
bool read(const std::string& s, LeftCopy& c) {
    c.damaged = true;
    if (s.compare(0, firstLine.size(), firstLine) != 0) return false;
    std::size_t pos = firstLine.size();
    if (fieldAt(s, pos, "install") != model::editor.installPath) return false;
    auto levelNum = fieldAt(s, pos, "level");
    if (!levelNum) return true;
    c.levelNum = *levelNum;
    auto bytes = fieldAt(s, pos, "file");
    auto time = bytes ? fieldAt(s, pos, "time") : std::nullopt;
    auto t = time ? timeOf(*time) : std::nullopt;
    if (!t) return true;
    // Copies of older runs end here.
    if (pos < s.size()) {
        auto program = fieldAt(s, pos, "program");
        if (!program || pos != s.size()) return true;
        c.program = *program;
    }
    auto counts = countsOf(*bytes);
    if (!counts) return true;
    c.time = *t;
    c.levelBytes = *bytes;
    c.boxes = counts->first;
    c.points = counts->second;
    c.damaged = false;
    return true;
}

std::string idOf(const std::string& name) {
    if (name.size() <= copyPrefix.size() + copySuffix.size() || !name.starts_with(copyPrefix) || !name.ends_with(copySuffix))
        return "";
    return name.substr(copyPrefix.size(), name.size() - copyPrefix.size() - copySuffix.size());
}

std::string lockPath(const std::string& dir, const std::string& id) { return dir + lockPrefix + id; }

// A run holds the lock of its copy for as long as the copy is its own.
bool ownerLives(const std::string& dir, const std::string& id) {
    const int fd = ::open(lockPath(dir, id).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::optional<std::string> stateDirectory() {
    try {
        return platform::stateDirectory();
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

std::string dirOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string idOfPath(const std::string& path) { return idOf(path.substr(path.rfind('/') + 1)); }

void removeLock(const std::string& copyPath) { ::unlink(lockPath(dirOf(copyPath), idOfPath(copyPath)).c_str()); }

}  // namespace

std::string copyBody(const std::string& levelNum, const std::string& levelBytes) {
    return firstLine + field("install", model::editor.installPath) + field("level", levelNum) + field("file", levelBytes);
}

std::string copyTail(std::time_t time, const std::string& program) {
    return field("time", std::to_string(time)) + field("program", program);
}

std::vector<LeftCopy> leftCopies() {
    std::vector<LeftCopy> found;
    const auto dir = stateDirectory();
    if (!dir) return found;
    for (const std::string& name : namesIn(*dir)) {
        LeftCopy c;
        c.id = idOf(name);
        if (c.id.empty() || ownerLives(*dir, c.id)) continue;
        c.path = *dir + name;
        std::string bytes;
        struct stat st {};
        try {
            bytes = platform::readSmallFile(c.path, maxCopyBytes, platform::Links::refuse);
            if (::stat(c.path.c_str(), &st) != 0) continue;
        } catch (const platform::Failure&) {
            continue;  // taken meanwhile, or not ours to read
        }
        if (!read(bytes, c)) continue;
        if (c.damaged) c.time = st.st_mtime;
        c.written = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        found.push_back(std::move(c));
    }
    std::sort(found.begin(), found.end(),
              [](const LeftCopy& a, const LeftCopy& b) { return a.time != b.time ? a.time > b.time : a.written > b.written; });
    return found;
}

OwnName claimOwnName() {
    const std::string dir = platform::stateDirectory();
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string base = std::string(stamp) + "-" + std::to_string(::getpid());
    // A run that sets its copy aside takes a new name, maybe within the second.
    for (int n = 1;; ++n) {
        const std::string id = n == 1 ? base : base + "-" + std::to_string(n);
        const std::string path = dir + copyPrefix + id + copySuffix;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) continue;
        const int fd = ::open(lockPath(dir, id).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw platform::Failure(platform::errorNumberOf(errno, lockPath(dir, id)));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        return {path, fd};
    }
}

void letGo(OwnName& name) {
    if (name.lock < 0) return;
    // Gone before it is unlocked, so that nobody finds it held by nobody.
    removeLock(name.path);
    ::close(name.lock);
    name = {};
}

void removeOwn(OwnName& name) {
    ::unlink(name.path.c_str());
    letGo(name);
}

bool moveTo(const LeftCopy& copy, const OwnName& name) {
    if (::rename(copy.path.c_str(), name.path.c_str()) != 0) return false;
    removeLock(copy.path);
    return true;
}

void discard(const LeftCopy& copy) {
    ::unlink(copy.path.c_str());
    removeLock(copy.path);
}

void removeOldCopies() {
    const std::time_t oldest = std::time(nullptr) - std::time_t{keptDays} * 24 * 60 * 60;
    const std::vector<LeftCopy> copies = leftCopies();
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (i >= static_cast<std::size_t>(keptCopies) || copies[i].time < oldest) discard(copies[i]);
    // Locks of runs that ended before they wrote a copy; a minute old, so
    // that a run between making its lock and taking it keeps it.
    const auto dir = stateDirectory();
    if (!dir) return;
    for (const std::string& name : namesIn(*dir)) {
        if (!name.starts_with(lockPrefix)) continue;
        const std::string id = name.substr(lockPrefix.size());
        struct stat lock {}, copy {};
        if (::lstat((*dir + name).c_str(), &lock) != 0 || lock.st_mtime > std::time(nullptr) - 60) continue;
        if (!ownerLives(*dir, id) && ::lstat((*dir + copyPrefix + id + copySuffix).c_str(), &copy) != 0)
            ::unlink((*dir + name).c_str());
    }
}

}  // namespace core
