#include "core/recovery.h"

#include <optional>
#include <utility>

#include "core/modified.h"
#include "core/recovery_store.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/text_file.h"
#include "platform/standard_error.h"

namespace core {

namespace {

// The copy this run owns and what it holds, but for its time.
struct Owned {
    OwnName name;
    std::string body;
};
std::optional<Owned> owned;
bool keeping = false;  // between start and end of a run, so that an exit hook after it does nothing
std::string program;
bool failureSaid = false;
std::string setAsidePath;  // until the undo history takes it

void say(const std::string& line) { platform::sayOnStandardError("vexoedit: " + line + '\n'); }

const LeftCopy* chosenOf(const std::vector<LeftCopy>& copies, const std::string& id) {
    for (const LeftCopy& c : copies)
        if (id.empty() ? !c.damaged : c.id == id) return &c;
    // The damaged newest is said rather than passed over in silence.
    return id.empty() && !copies.empty() ? &copies.front() : nullptr;
}

// The left copy at `path` under a name this run claims; none where another
// run took it first.
std::optional<OwnName> ownCopyAt(const std::string& path) {
    OwnName name = claimOwnName();
    if (moveTo(path, name)) return name;
    letGo(name);
    return std::nullopt;
}

}  // namespace

std::string clockTime(std::time_t t) {
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", std::localtime(&t));
    return text;
}

std::optional<LeftWork> leftWork() {
    const auto copies = leftCopies(CopyBytes::dropped);
    if (copies.empty()) return std::nullopt;
    return LeftWork{copies.front().time, static_cast<int>(copies.size())};
}

void startKeepingRecovery(const std::string& programName) {
    program = programName;
    owned.reset();
    keeping = true;
}

void endKeepingRecovery() {
    setRecoveryAside();
    keeping = false;
}

std::optional<std::time_t> takeUpRecovery(const std::string& id) {
    const auto copies = leftCopies();
    const LeftCopy* c = chosenOf(copies, id);
    if (!c) {
        say(id.empty() ? "no recovery copy of unsaved work for this install directory"
                       : "no recovery copy " + id + " of unsaved work for this install directory");
        return std::nullopt;
    }
    if (c->damaged) {
        say("the recovery copy " + c->path + " is damaged; it is left as it is and not used");
        return std::nullopt;
    }
    try {
        std::optional<OwnName> name = ownCopyAt(c->path);
        if (!name) {
            say("the recovery copy " + c->id + " was taken up by another run meanwhile");
            return std::nullopt;
        }
        owned = Owned{*name, copyBody(c->levelNum, c->levelBytes)};
    } catch (const platform::Failure& f) {
        say("the recovery copy " + c->id + " cannot be taken up (error " + std::to_string(f.number) + ")");
        return std::nullopt;
    }
    levelfile::readLevelText(c->levelBytes);
    model::editor.levelNum = c->levelNum;
    return c->time;
}

void keepRecoveryCurrent() {
    if (!keeping) return;
    try {
        if (!levelModified()) {
            if (owned) removeOwn(owned->name);
            owned.reset();
            return;
        }
        std::string body = copyBody(model::editor.levelNum, levelBytesNow());
        if (owned && owned->body == body) return;
        if (!owned) owned = Owned{claimOwnName(), ""};
        platform::writePrivateFile(owned->name.path, body + copyTail(std::time(nullptr), program));
        owned->body = std::move(body);
    } catch (const platform::Failure& f) {
        if (failureSaid) return;
        failureSaid = true;
        say("unsaved work cannot be kept in a recovery copy (error " + std::to_string(f.number) + ")");
    }
}

void setRecoveryAside() {
    setAsidePath.clear();
    if (owned) {
        setAsidePath = owned->name.path;
        letGo(owned->name);
    }
    owned.reset();
}

std::string takeCopySetAside() { return std::exchange(setAsidePath, {}); }

void takeBackRecovery(const std::string& path) {
    // Work the level no longer differs from stays left, as it was.
    if (!keeping || path.empty() || !levelModified()) return;
    try {
        std::optional<OwnName> name = ownCopyAt(path);
        if (!name) return;
        // A copy of a later step, now undone, would be a second copy of this work.
        if (owned) removeOwn(owned->name);
        owned = Owned{*name, ""};
    } catch (const platform::Failure&) {
        return;  // the next keeping writes a copy of its own
    }
    keepRecoveryCurrent();
}

void resetRecovery() {
    setRecoveryAside();
    setAsidePath.clear();
    keeping = false;
    program.clear();
    failureSaid = false;
}

}  // namespace core
