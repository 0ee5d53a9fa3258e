#include "core/state_trust.h"

#include "platform/state_dir.h"

namespace core {

namespace {
bool usable = true;
}  // namespace

std::optional<std::string> checkStateDirectory() {
    usable = true;
    try {
        platform::stateDirectory();
    } catch (const platform::StateDirectoryDistrusted& d) {
        usable = false;
        return "recovery copies and backups are off for this run: " + d.why;
    } catch (const platform::Failure&) {
        // Not there and not to be made: recovery and backups say so when they need it.
    }
    return std::nullopt;
}

bool stateDirectoryUsable() { return usable; }

}  // namespace core
