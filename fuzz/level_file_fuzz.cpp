// Any bytes as a level file: reading, drawing and saving must never touch
// memory outside the tables, whatever the numbers are.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/model.h"
#include "levelfile/level_file.h"
#include "platform/failure.h"
#include "platform/page.h"
#include "render/shapes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        char pattern[] = "/tmp/vexo-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    std::FILE* f = std::fopen((dir + "level1.dat").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    model::resetModel();
    platform::resetPage();
    model::installPath = dir;
    model::levelNum = "1";
    try {
        levelfile::readLevelFile();
    } catch (const platform::Failure&) {
        return 0;
    }
    render::drawLevel();
    for (int i = 0; i <= model::maxBoxes + 1; ++i) render::drawShape(render::Table::boxes, i, 15);
    model::levelNum = "2";
    try {
        levelfile::writeLevelFile();
    } catch (const platform::Failure&) {
    }
    return 0;
}
