#include "core/recovery.h"

#include <iostream>
#include <vector>

#include "core/modified.h"
#include "levelfile/level_file.h"
#include "model/level_copy.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/state_dir.h"
#include "platform/text_file.h"

namespace core {

namespace {

// A copy is a first line, then fields "name length\n" followed by that many
// bytes and a line end, so that any bytes of a path or level number fit.
const std::string firstLine = "vexoedit recovery copy\n";
// Far more than a level, its install path and its number ever take.
constexpr std::size_t maxCopyBytes = 1 << 20;

std::string field(const std::string& name, const std::string& value) {
    return name + " " + std::to_string(value.size()) + "\n" + value + "\n";
}

struct Copy {
    std::string levelNum, levelBytes;
    std::time_t time = 0;
};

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

// What of a copy could be read: the install path alone when the rest is damaged.
struct Parsed {
    std::optional<std::string> installPath;
    std::optional<Copy> copy;
};

Parsed parse(const std::string& s) {
    Parsed parsed;
    if (s.compare(0, firstLine.size(), firstLine) != 0) return parsed;
    std::size_t pos = firstLine.size();
    parsed.installPath = fieldAt(s, pos, "install");
    if (!parsed.installPath) return parsed;
    auto levelNum = fieldAt(s, pos, "level");
    auto bytes = levelNum ? fieldAt(s, pos, "file") : std::nullopt;
    auto time = bytes ? fieldAt(s, pos, "time") : std::nullopt;
    if (!time || pos != s.size() || time->empty() || time->size() > 18) return parsed;
    std::time_t t = 0;
    for (char c : *time) {
        if (c < '0' || c > '9') return parsed;
        t = t * 10 + (c - '0');
    }
    parsed.copy = Copy{*levelNum, *bytes, t};
    return parsed;
}

bool isCopyName(const std::string& name) {
    return name.size() > 13 && name.compare(0, 9, "recovery-") == 0 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

struct Found {
    std::string path;
    Parsed parsed;
    std::time_t modified = 0;  // of the file: the time of a damaged copy
    std::time_t time() const { return parsed.copy ? parsed.copy->time : modified; }
};

// The copies left for this install directory, damaged ones included.
std::vector<Found> copiesForThisInstall() {
    std::vector<Found> found;
    std::string dir;
    try {
        dir = platform::stateDirectory();
    } catch (const platform::Failure&) {
        return found;
    }
    for (const std::string& name : platform::namesIn(dir)) {
        if (!isCopyName(name)) continue;
        Found f{dir + name, {}};
        f.modified = platform::modifiedTime(f.path);
        try {
            f.parsed = parse(platform::readSmallFile(f.path, maxCopyBytes));
        } catch (const platform::Failure&) {
            continue;  // gone meanwhile, or not ours to read
        }
        if (f.parsed.installPath == model::installPath) found.push_back(std::move(f));
    }
    return found;
}

const Found* newest(const std::vector<Found>& found) {
    const Found* best = nullptr;
    for (const Found& f : found)
        if (!best || f.time() > best->time() || (f.time() == best->time() && f.path > best->path)) best = &f;
    return best;
}

// The copy this run owns and what it holds, but for its time.
struct Owned {
    std::string path;
    std::string body;
};
std::optional<Owned> owned;
bool failureSaid = false;

std::string newCopyName() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return "recovery-" + std::string(stamp) + "-" + std::to_string(platform::processNumber()) + ".txt";
}

}  // namespace

std::string clockTime(std::time_t t) {
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", std::localtime(&t));
    return text;
}

std::optional<std::time_t> newestRecoveryTime() {
    const auto found = copiesForThisInstall();
    const Found* f = newest(found);
    if (!f) return std::nullopt;
    return f->time();
}

bool takeUpRecovery() {
    const auto found = copiesForThisInstall();
    const Found* f = newest(found);
    if (!f) {
        std::cerr << "vexoedit: no recovery copy of unsaved work for this install directory\n";
        return false;
    }
    const model::Level before = model::copyOfLevel();
    if (f->parsed.copy) {
        try {
            levelfile::readLevelText(f->parsed.copy->levelBytes);
            model::levelNum = f->parsed.copy->levelNum;
            owned = Owned{f->path, {}};
            return true;
        } catch (const platform::Failure&) {
            model::restoreLevel(before);
        }
    }
    std::cerr << "vexoedit: the recovery copy " << f->path << " is damaged; it is left as it is and not used\n";
    return false;
}

void keepRecoveryCurrent() {
    try {
        if (!levelModified()) {
            if (owned) platform::removeFile(owned->path);
            owned.reset();
            return;
        }
        std::string body = firstLine + field("install", model::installPath) + field("level", model::levelNum) +
                           field("file", levelBytesNow());
        if (owned && owned->body == body) return;
        const std::string path = owned ? owned->path : platform::stateDirectory() + newCopyName();
        platform::writeFileAtomically(path, body + field("time", std::to_string(std::time(nullptr))));
        owned = Owned{path, std::move(body)};
    } catch (const platform::Failure& f) {
        if (failureSaid) return;
        failureSaid = true;
        std::cerr << "vexoedit: unsaved work cannot be kept in a recovery copy (error " << f.number << ")\n";
    }
}

}  // namespace core
