#include <cmath>
#include <cstring>
#include <utility>

#include "model/model.h"
#include "levelfile/level_file.h"
#include "levelfile/level_records.h"
#include "platform/number_text.h"
#include "platform/text_file.h"

namespace levelfile {

namespace {

using model::get;
using model::put;

template <std::size_t N>
void exchange(std::array<float, N>& a, std::array<float, N>& b, int i) {
    const float t = get(a, i);
    put(a, i, get(b, i));
    put(b, i, t);
}

template <std::size_t N>
void orderPair(std::array<float, N>& low, std::array<float, N>& high, int i) {
    if (get(low, i) > get(high, i)) exchange(low, high, i);
}

// A kind-3 box whose extra point lies before its first corner moves there,
// keeping its extent; the extra point takes the old first-corner value.
template <std::size_t N>
void moveToExtraPoint(std::array<float, N>& first, std::array<float, N>& second, std::array<float, N>& extra, int i) {
    if (!(get(extra, i) < get(first, i))) return;
    exchange(extra, first, i);
    const double moved = double{get(first, i)} + (double{get(second, i)} - double{get(extra, i)});
    // Lies between the old extra point and the old second corner, so it cannot overflow.
    put(second, i, static_cast<float>(moved));
}

}  // namespace

void putBoxInOrder(model::Level& level, int i) {
    auto& b = level.boxes;
    const float kind = kindAsWritten(get(b.kind, i));
    if (kind != 6.0f) {
        orderPair(b.x1, b.x2, i);
        orderPair(b.y1, b.y2, i);
    }
    if (kind == 3.0f) {
        moveToExtraPoint(b.x1, b.x2, b.auxX, i);
        moveToExtraPoint(b.y1, b.y2, b.auxY, i);
    }
}

void putCornersInOrder(model::Level& level) {
    checkCounts(level);
    const float boxes = level.boxCount;
    for (int i = 1; static_cast<float>(i) <= boxes; ++i) putBoxInOrder(level, i);
}

std::string levelText(const model::Level& level) {
    model::Level ordered = level;
    putCornersInOrder(ordered);
    std::string text;
    const RecordItem write = [&text](const Item&, float v) {
        platform::appendPrintForm(text, v);
        return v;
    };
    constexpr const char* lineEnd = "\r\n";
    visitHeader(ordered, write);
    text += lineEnd;

    const float boxes = ordered.boxCount;
    for (int i = 1; static_cast<float>(i) <= boxes; ++i) {
        visitBoxRecord(ordered, i, write, KindRule::printed);
        text += lineEnd;
    }
    const float points = ordered.pointCount;
    for (int j = 1; static_cast<float>(j) <= points; ++j) {
        visitPointRecord(ordered, j, write, KindRule::printed);
        text += lineEnd;
    }
    return text;
}

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// How many objects levelText writes for a count: 1 to the count, at most a table's.
int writtenFor(float count, int most) {
    if (!(count >= 1)) return 0;
    return count >= static_cast<float>(most) ? most : static_cast<int>(std::floor(count));
}

}  // namespace

bool sameLevelText(const model::Level& a, const model::Level& b) {
    return sameBits(a.boxCount, b.boxCount) && sameBits(a.pointCount, b.pointCount) && sameBits(a.extraHeader, b.extraHeader) &&
           model::sameObjectsUpTo(a, b, writtenFor(a.boxCount, model::maxBoxes), writtenFor(a.pointCount, model::maxPoints));
}

void writeLevel(const std::string& path) {
    putCornersInOrder(model::level);
    platform::writeFileAtomically(path, levelText(model::level));
}

void writeLevelFile() { writeLevel(levelFileName()); }

void writeLevelFileText(const std::string& text) {
    putCornersInOrder(model::level);
    platform::writeFileAtomically(levelFileName(), text);
}

}  // namespace levelfile
