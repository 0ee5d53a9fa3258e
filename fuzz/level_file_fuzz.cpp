// Any bytes as a level file: reading, drawing and saving never touch memory
// outside the tables, and what is saved reads back as the same level.
#include <cstdio>
#include <string>

#include "fuzz/fuzz_target.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/page.h"
#include "platform/text_file.h"
#include "render/shapes.h"

namespace fuzz {

namespace {

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    require(f != nullptr, "cannot write " + path);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string bytesOf(const std::string& path) { return platform::readSmallFile(path, 1 << 20); }

}  // namespace

int levelFile(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = scratchDirectory();
    writeBytes(dir + "level1.dat", data, size);

    model::resetModel();
    platform::resetPage();
    model::editor.installPath = dir;
    model::editor.levelNum = "1";
    try {
        levelfile::readLevelFile();
    } catch (const platform::Failure&) {
        return 0;
    }
    render::drawLevel();
    for (int i = 0; i <= model::maxBoxes + 1; ++i) render::drawShape(model::Table::boxes, i, 15);
    for (int i = 0; i <= model::maxPoints + 1; ++i) render::drawShape(model::Table::points, i, 15);

    // A saved level is in the print form, so saving it once more gives the same bytes.
    model::editor.levelNum = "2";
    try {
        levelfile::writeLevelFile();
    } catch (const platform::Failure&) {
        return 0;
    }
    const std::string saved = bytesOf(dir + "level2.dat");
    levelfile::readLevelFile();
    model::editor.levelNum = "3";
    levelfile::writeLevelFile();
    require(bytesOf(dir + "level3.dat") == saved, "a saved level saves again differently");
    return 0;
}

}  // namespace fuzz

VEXO_FUZZ_ENTRY(fuzz::levelFile)
