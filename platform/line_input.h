#pragma once
// A line typed at the text position, as the editor asks for level numbers.
#include <optional>
#include <string>

namespace platform {

// Asks with prompt and "? ", echoes the typed line until Enter and gives the
// answer (blanks trimmed, quotes removed); asks again after a malformed one.
// Nothing when the question is cancelled with Escape.
std::optional<std::string> inputText(const std::string& prompt);
// While inputText waits for a key: the answer that Enter would give now;
// nothing when Enter would ask again.
std::optional<std::string> answerSoFar();

}  // namespace platform
