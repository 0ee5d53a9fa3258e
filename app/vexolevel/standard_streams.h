#pragma once
// "-" for a file: standard input where a verb reads, standard output where
// it writes, so that verbs join in pipes.
#include <optional>
#include <string>

namespace vexolevel {

constexpr const char* standardStream = "-";

// The name a message gives the file: "standard input" or "standard output" for "-".
std::string inputName(const std::string& path);
std::string outputName(const std::string& path);

// All of standard input, up to maxBytes; none, with a message on stderr,
// when it cannot be read or holds more.
std::optional<std::string> readStandardInput(std::size_t maxBytes);

// Writes text to standard output for "-", in full, or replaces the file at
// path as a save does. False, with a message on stderr, when it fails.
bool writeOutput(const std::string& path, const std::string& text);

}  // namespace vexolevel
