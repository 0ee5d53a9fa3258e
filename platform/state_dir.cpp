/*
 * Builds the user's directory paths from environment variables and makes the directories on
 * demand. The paths end in a slash, which makeDirectories relies on. An empty path means that no
 * variable named a place, and madeDirectory turns it into a Failure.
 */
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
    // The search from 1 skips the root's slash: "/a/b/" makes "/a", then "/a/b". A last part with
    // no slash after it would not be made.
    for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        makeDirectory(dir.substr(0, slash));
}

// $variable/vexoedit/, or $HOME/underHome/vexoedit/; empty when neither is set.
std::string userDirectory(const char* variable, const char* underHome) {
    // Only an absolute path counts, as the base directory rules say.
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return std::string(xdg) + "/vexoedit/";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/" + underHome + "/vexoedit/";
    return "";
}

std::string madeDirectory(std::string dir) {
    if (dir.empty()) throw Failure(err::pathNotFound);
    makeDirectories(dir);
    return dir;
}

}  // namespace

std::string stateDirectory(const std::string& sub) {
    std::string dir = userDirectory("XDG_STATE_HOME", ".local/state");
    // An empty base stays empty, so that sub alone never becomes a relative path.
    return madeDirectory(dir.empty() ? dir : dir + (sub.empty() ? "" : sub + "/"));
}

std::string configDirectoryName() { return userDirectory("XDG_CONFIG_HOME", ".config"); }

std::string configDirectory() { return madeDirectory(configDirectoryName()); }

}  // namespace platform
