#include "model/model.h"
#include "levelfile/level_file.h"
#include "levelfile/level_records.h"
#include "platform/number_text.h"

namespace levelfile {

namespace {

void readLevelFrom(platform::InputFile& f) {
    model::boxCount = readFileNumber(f);
    model::pointCount = readFileNumber(f);
    model::extraHeader = readFileNumber(f);
    checkCounts();

    const RecordItem next = [&f](float) { return readFileNumber(f); };
    const float boxes = model::boxCount;
    for (int i = 1; static_cast<float>(i) <= boxes; ++i) visitBoxRecord(i, next);
    const float points = model::pointCount;
    for (int j = 1; static_cast<float>(j) <= points; ++j) visitPointRecord(j, next);
}

}  // namespace

void readLevelFile() {
    platform::InputFile f = platform::openForReading(levelFileName());
    readLevelFrom(f);
}

void readLevelText(const std::string& bytes) {
    platform::InputFile f = platform::inMemory(bytes);
    readLevelFrom(f);
}

}  // namespace levelfile
