#include "platform/state_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/failure.h"
#include "platform/text_file.h"

namespace platform {

namespace {

void makeDirectory(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return;
    throw Failure(errorNumberOf(errno, dir));
}

// Every missing directory from the top down.
void makeDirectories(const std::string& dir) {
    for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        makeDirectory(dir.substr(0, slash));
}

}  // namespace

std::string stateDirectory(const std::string& sub) {
    std::string base;
    // Only an absolute path counts, as the base directory rules say.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/state";
    } else {
        throw Failure(err::pathNotFound);
    }
    std::string dir = base + "/vexoedit/" + (sub.empty() ? "" : sub + "/");
    makeDirectories(dir);
    return dir;
}

}  // namespace platform
