#include "core/model.h"
#include "levelfile/level_file.h"

namespace levelfile {

std::string levelFileName() { return core::installPath + "level" + core::levelNum + ".dat"; }

}  // namespace levelfile
