// Every input kept in the fuzz corpora, findings included, replayed through
// the fuzz targets: each must still pass their checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/page.h"

namespace {

namespace fs = std::filesystem;

void replay(const std::string& target, int (*run)(const std::uint8_t*, std::size_t)) {
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(std::string(VEXO_SOURCE_DIR) + "/fuzz/corpus/" + target)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

TEST(FuzzCorpus, LevelFile) { replay("level_file_fuzz", fuzz::levelFile); }
TEST(FuzzCorpus, Numbers) { replay("numbers_fuzz", fuzz::numbers); }
TEST(FuzzCorpus, Editor) { replay("editor_fuzz", fuzz::editor); }

}  // namespace
