/*
 * Words a warning that shows, by the file name built for the current level, where an install path
 * without a final separator leads.
 */
#include "core/install_path_warning.h"

#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/file_system.h"

namespace core {

std::optional<std::string> installPathWarning() {
    // An empty last part means the path ends with a separator.
    const std::string& path = model::editor.installPath;
    // On Windows the game ends it with '\'.
    if (path.empty() || platform::lastPartOf(path).empty()) return std::nullopt;
    return "the install path " + path + " in config.dat does not end with /: level " + model::editor.levelNum + " is " +
           levelfile::levelFileName();
}

}  // namespace core
