/*
 * Joins the parts as they are, so installPath must end in a separator.
 */
#include "model/model.h"
#include "levelfile/level_file.h"

namespace levelfile {

std::string levelFileName() { return model::editor.installPath + "level" + model::editor.levelNum + ".dat"; }

}  // namespace levelfile
