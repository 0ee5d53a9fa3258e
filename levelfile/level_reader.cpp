/*
 * Fills a level through one loop that asks a callback for each item; the other functions feed it
 * from a file or from bytes in memory.
 */
#include "model/model.h"
#include "levelfile/level_file.h"
#include "levelfile/level_records.h"
#include "platform/file_number.h"

namespace levelfile {

void readLevel(model::Level& level, const RecordItem& next) {
    visitHeader(level, next);
    // Must come before the records. On failure the new header is already stored.
    checkCounts(level);
    const float boxes = level.boxCount;
    // A count of 2.5 takes records 1 and 2.
    for (int i = 1; static_cast<float>(i) <= boxes; ++i) visitBoxRecord(level, i, next);
    const float points = level.pointCount;
    for (int j = 1; static_cast<float>(j) <= points; ++j) visitPointRecord(level, j, next);
}

void readLevel(platform::InputFile& f) {
    readLevel(model::level, [&f](const Item&, float) { return readFileNumber(f); });
}

void readLevelFile() {
    platform::InputFile f = platform::openForReading(levelFileName());
    readLevel(f);
}

void readLevelText(const std::string& bytes) {
    platform::InputFile f = platform::inMemory(bytes);
    readLevel(f);
}

}  // namespace levelfile
