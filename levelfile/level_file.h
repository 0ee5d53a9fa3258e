#pragma once
// Level files <installPath>level<levelNum>.dat, read and written as the game does.
#include <string>

#include "model/model.h"
#include "platform/text_file.h"

namespace levelfile {

std::string levelFileName();
// Reads the level file into the tables and counts.
void readLevelFile();
// Reads the bytes of a level file, as readLevelFile reads the file.
void readLevelText(const std::string& bytes);
// Reads the level from an opened file.
void readLevel(platform::InputFile& f);
// The bytes a save writes for `level`: its box corners in order, the level
// itself untouched.
std::string levelText(const model::Level& level);
// True when levelText of both is the same text: the same header and the same
// objects up to the counts, by the bits.
bool sameLevelText(const model::Level& a, const model::Level& b);
// Puts the box corners of `level` in order, as a save does.
void putCornersInOrder(model::Level& level);
// Puts the box corners in order in the tables and writes the level file,
// or the file at path.
void writeLevelFile();
void writeLevel(const std::string& path);
// The same as writeLevelFile for a caller that has made levelText of the
// tables already: those bytes are written.
void writeLevelFileText(const std::string& text);

}  // namespace levelfile
