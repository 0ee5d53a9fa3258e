#include "core/modified.h"

#include <optional>

#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"

namespace core {

namespace {

// Most keys change nothing of the level, so the bytes of the last level seen
// are kept and made again only when the level changed.
struct Cached {
    model::Level level;
    std::string bytes;
};
std::optional<Cached> cached;
std::optional<std::string> unmodifiedBytes;

}  // namespace

std::string levelBytesNow() {
    if (cached && model::sameLevel(cached->level, model::level)) return cached->bytes;
    std::string bytes = levelfile::levelText(model::level);
    cached = Cached{model::level, bytes};
    return bytes;
}

bool levelModified() {
    if (!unmodifiedBytes) return true;
    try {
        return levelBytesNow() != *unmodifiedBytes;
    } catch (const platform::Failure&) {
        return true;  // a level that cannot be saved is not on disk
    }
}

void markUnmodified() { unmodifiedBytes = levelBytesNow(); }

void markModified() { unmodifiedBytes.reset(); }

void resetModified() {
    cached.reset();
    unmodifiedBytes.reset();
}

}  // namespace core
