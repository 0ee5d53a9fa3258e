#include "core/model.h"
#include "levelfile/level_file.h"
#include "levelfile/level_records.h"
#include "levelfile/number_text.h"

namespace levelfile {

void readLevelFile() {
    platform::InputFile f = platform::openForReading(levelFileName());
    core::boxCount = readFileNumber(f);
    core::pointCount = readFileNumber(f);
    core::extraHeader = readFileNumber(f);
    checkCounts();

    const RecordItem next = [&f](float) { return readFileNumber(f); };
    const float boxes = core::boxCount;
    for (int i = 1; static_cast<float>(i) <= boxes; ++i) visitBoxRecord(i, next);
    const float points = core::pointCount;
    for (int j = 1; static_cast<float>(j) <= points; ++j) visitPointRecord(j, next);
}

}  // namespace levelfile
