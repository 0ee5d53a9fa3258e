#pragma once
// What a level designer needs to know of a level file before the editor or
// the game reads it: failures, values read silently, and what a save changes.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace vexolevel {

struct Problem {
    std::size_t offset;  // where in the file it is
    std::string message;
};

// Reads f with the editor's reader into fresh tables; the problems in file order.
std::vector<Problem> checkLevel(platform::InputFile& f);

// The 1-based line and column of a byte offset; lines end with a line feed.
struct Position {
    std::size_t line, column;
};
Position positionOf(const std::string& bytes, std::size_t offset);

}  // namespace vexolevel
