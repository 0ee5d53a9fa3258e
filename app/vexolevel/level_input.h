#pragma once
// Opening and reading a level file as the editor does, with the message a
// user of vexolevel sees when that fails.
#include <optional>
#include <string>

#include "platform/text_file.h"

namespace vexolevel {

// A file's bytes, held whole: checks point at places in the whole file, and
// a level is tens of kilobytes, so far larger files (and anything that is
// not a regular file) are refused. None, with a message on stderr, when it
// cannot be read. "-" is standard input.
std::optional<std::string> readInputFile(const std::string& path);

// The level file's bytes; none, with a message on stderr, when it cannot be opened.
std::optional<platform::InputFile> openLevelFile(const std::string& path);

// Reads the level at path into fresh tables, as the editor does when it
// opens it; gives the exit status, with a message on stderr when not ok.
int loadLevel(const std::string& path);

// Text on stderr, after the program's name.
void say(const std::string& text);

}  // namespace vexolevel
