/*
 * Makes scratch directories and lists them in one static object, whose destructor deletes them at
 * a normal exit.
 */
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace fuzz {

namespace {

// Removed when the program ends.
struct Scratch {
    std::vector<std::filesystem::path> dirs;
    ~Scratch() {
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
    }
} scratch;

}  // namespace

std::string scratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexo-fuzz-XXXXXX").string();
    // Replaces the X's in pattern itself.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    scratch.dirs.emplace_back(pattern);
    return pattern + "/";
}

}  // namespace fuzz
