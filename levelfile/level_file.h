#pragma once
// Level files <installPath>level<levelNum>.dat, read and written as the game does.
#include <string>

namespace levelfile {

std::string levelFileName();
// Reads the level file into the tables and counts.
void readLevelFile();
// Puts the box corners in order in the tables and writes the level.
void writeLevelFile();

}  // namespace levelfile
