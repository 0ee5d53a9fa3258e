#include "core/modified.h"

#include <optional>
#include <utility>

#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"

namespace core {

namespace {

// Most keys change nothing of the level, so the bytes of the last level seen
// are kept and made again only when what they are made of changed.
struct Cached {
    model::Level level;
    std::string bytes;
};
std::optional<Cached> cached;
std::optional<std::string> unmodifiedBytes;
// levelModified's answer for the cached bytes against unmodifiedBytes; forgotten
// whenever either changes. The window asks several times a key.
std::optional<bool> modifiedAnswer;

}  // namespace

const std::string& levelBytesNow() {
    if (cached && levelfile::sameLevelText(cached->level, model::level)) return cached->bytes;
    std::string bytes = levelfile::levelText(model::level);
    cached = Cached{model::level, std::move(bytes)};
    modifiedAnswer.reset();
    return cached->bytes;
}

bool levelModified() {
    if (!unmodifiedBytes) return true;
    try {
        const std::string& now = levelBytesNow();
        if (!modifiedAnswer) modifiedAnswer = now != *unmodifiedBytes;
        return *modifiedAnswer;
    } catch (const platform::Failure&) {
        return true;  // a level that cannot be saved is not on disk
    }
}

bool levelModifiedWhole() {
    if (!unmodifiedBytes) return true;
    try {
        return levelfile::levelText(model::level) != *unmodifiedBytes;
    } catch (const platform::Failure&) {
        return true;
    }
}

void markUnmodified() {
    unmodifiedBytes = levelBytesNow();
    modifiedAnswer.reset();
}

void markModified() {
    unmodifiedBytes.reset();
    modifiedAnswer.reset();
}

void resetModified() {
    cached.reset();
    unmodifiedBytes.reset();
    modifiedAnswer.reset();
}

}  // namespace core
