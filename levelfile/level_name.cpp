#include "model/model.h"
#include "levelfile/level_file.h"

namespace levelfile {

std::string levelFileName() { return model::installPath + "level" + model::levelNum + ".dat"; }

}  // namespace levelfile
