#include "core/recovery_store.h"

#include <algorithm>

#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/lock_file.h"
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
bool ownerLives(const std::string& dir, const std::string& id) { return platform::lockHeld(lockPath(dir, id)); }

std::optional<std::string> stateDirectory() {
    try {
        return platform::stateDirectory();
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

using platform::namesIn;

std::string dirOf(const std::string& path) { return platform::folderPartOf(path); }

std::string idOfPath(const std::string& path) { return idOf(platform::lastPartOf(path)); }

void removeLock(const std::string& copyPath) { platform::removeFile(lockPath(dirOf(copyPath), idOfPath(copyPath))); }

}  // namespace

std::string copyBody(const std::string& levelNum, const std::string& levelBytes) {
    return firstLine + field("install", model::editor.installPath) + field("level", levelNum) + field("file", levelBytes);
}

std::string copyTail(std::time_t time, const std::string& program) {
    return field("time", std::to_string(time)) + field("program", program);
}

std::vector<LeftCopy> leftCopies(CopyBytes keep) {
    std::vector<LeftCopy> found;
    const auto dir = stateDirectory();
    if (!dir) return found;
    for (const std::string& name : namesIn(*dir)) {
        LeftCopy c;
        c.id = idOf(name);
        if (c.id.empty() || ownerLives(*dir, c.id)) continue;
        c.path = *dir + name;
        std::string bytes;
        try {
            bytes = platform::readSmallFile(c.path, maxCopyBytes, platform::Links::refuse);
            c.written = platform::modifiedNanoseconds(c.path);
            if (c.written == 0) continue;
        } catch (const platform::Failure&) {
            continue;  // taken meanwhile, or not ours to read
        }
        if (!read(bytes, c)) continue;
        if (c.damaged) c.time = static_cast<std::time_t>(c.written / 1000000000);
        if (keep == CopyBytes::dropped) std::string().swap(c.levelBytes);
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
    const std::string base = std::string(stamp) + "-" + std::to_string(platform::processNumber());
    // A run that sets its copy aside takes a new name, maybe within the second.
    for (int n = 1;; ++n) {
        const std::string id = n == 1 ? base : base + "-" + std::to_string(n);
        const std::string path = dir + copyPrefix + id + copySuffix;
        if (platform::nameTaken(path)) continue;
        const int lock = platform::takeNewLock(lockPath(dir, id));
        if (lock >= 0) return {path, lock};
    }
}

void letGo(OwnName& name) {
    if (name.lock < 0) return;
    // Gone before it is unlocked, so that nobody finds it held by nobody.
    removeLock(name.path);
    platform::dropLock(name.lock);
    name = {};
}

void removeOwn(OwnName& name) {
    platform::removeFile(name.path);
    letGo(name);
}

bool moveTo(const std::string& path, const OwnName& name) {
    if (!platform::moveToFreeName(path, name.path)) return false;
    removeLock(path);
    return true;
}

void discard(const LeftCopy& copy) {
    platform::removeFile(copy.path);
    removeLock(copy.path);
}

void removeOldCopies() {
    const std::time_t oldest = std::time(nullptr) - std::time_t{keptDays} * 24 * 60 * 60;
    const std::vector<LeftCopy> copies = leftCopies(CopyBytes::dropped);
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (i >= static_cast<std::size_t>(keptCopies) || copies[i].time < oldest) discard(copies[i]);
    // Locks of runs that ended before they wrote a copy; a minute old, so
    // that a run between making its lock and taking it keeps it.
    const auto dir = stateDirectory();
    if (!dir) return;
    for (const std::string& name : namesIn(*dir)) {
        if (!name.starts_with(lockPrefix)) continue;
        const std::string id = name.substr(lockPrefix.size());
        const std::time_t made = platform::modifiedTime(*dir + name);
        if (made == 0 || made > std::time(nullptr) - 60) continue;
        if (!ownerLives(*dir, id) && !platform::nameTaken(*dir + copyPrefix + id + copySuffix))
            platform::removeFile(*dir + name);
    }
}

}  // namespace core
