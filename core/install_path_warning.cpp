#include "core/install_path_warning.h"

#include "levelfile/level_file.h"
#include "model/model.h"

namespace core {

std::optional<std::string> installPathWarning() {
    const std::string& path = model::editor.installPath;
    if (path.empty() || path.back() == '/') return std::nullopt;
    return "the install path " + path + " in config.dat does not end with /: level " + model::editor.levelNum + " is " +
           levelfile::levelFileName();
}

}  // namespace core
