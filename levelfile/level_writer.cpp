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

// The values of a box that a save may put in order.
struct Corners {
    float x1, y1, x2, y2, auxX, auxY;
};

// A kind-3 box whose extra point lies before its first corner moves there,
// keeping its extent; the extra point takes the old first-corner value.
void moveToExtraPoint(float& first, float& second, float& extra) {
    if (!(extra < first)) return;
    std::swap(extra, first);
    const double moved = double{first} + (double{second} - double{extra});
    // Lies between the old extra point and the old second corner, so it cannot overflow.
    second = static_cast<float>(moved);
}

// Puts the corners of a box of the kind `written` (as its print form reads
// back) in the order a save gives them.
void putInOrder(float written, Corners& c) {
    if (written != 6.0f) {
        if (c.x1 > c.x2) std::swap(c.x1, c.x2);
        if (c.y1 > c.y2) std::swap(c.y1, c.y2);
    }
    if (written == 3.0f) {
        moveToExtraPoint(c.x1, c.x2, c.auxX);
        moveToExtraPoint(c.y1, c.y2, c.auxY);
    }
}

Corners cornersOf(const model::BoxTable& b, int i) {
    return {get(b.x1, i), get(b.y1, i), get(b.x2, i), get(b.y2, i), get(b.auxX, i), get(b.auxY, i)};
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// How many objects levelText writes for a count: 1 to the count, at most a table's.
int writtenFor(float count, int most) {
    if (!(count >= 1)) return 0;
    return count >= static_cast<float>(most) ? most : static_cast<int>(std::floor(count));
}

// The longest record: nine print forms and the line end; most levels hold
// short whole numbers.
constexpr std::size_t longestRecord = 9 * (platform::maxNumberText + 1) + 2;
constexpr std::size_t typicalRecord = 40;

char* endLine(char* out) {
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

}  // namespace

void putBoxInOrder(model::Level& level, int i) {
    auto& b = level.boxes;
    Corners c = cornersOf(b, i);
    putInOrder(kindAsWritten(get(b.kind, i)), c);
    put(b.x1, i, c.x1);
    put(b.y1, i, c.y1);
    put(b.x2, i, c.x2);
    put(b.y2, i, c.y2);
    put(b.auxX, i, c.auxX);
    put(b.auxY, i, c.auxY);
}

void putCornersInOrder(model::Level& level) {
    checkCounts(level);
    const float boxes = level.boxCount;
    for (int i = 1; static_cast<float>(i) <= boxes; ++i) putBoxInOrder(level, i);
}

// Each record is written straight from the tables, its box put in order on
// the way: the level is neither copied nor visited item by item.
std::string levelText(const model::Level& level) {
    checkCounts(level);
    const int boxes = writtenFor(level.boxCount, model::maxBoxes), points = writtenFor(level.pointCount, model::maxPoints);
    std::string text;
    text.reserve(typicalRecord * static_cast<std::size_t>(1 + boxes + points));
    char record[longestRecord];
    char* out = platform::writePrintForm(record, level.boxCount);
    out = platform::writePrintForm(out, level.pointCount);
    out = endLine(platform::writePrintForm(out, level.extraHeader));
    text.append(record, out);

    const auto& b = level.boxes;
    for (int i = 1; i <= boxes; ++i) {
        const float kind = get(b.kind, i), written = kindAsWritten(kind);
        Corners c = cornersOf(b, i);
        putInOrder(written, c);
        out = platform::writePrintForm(record, kind);
        out = platform::writePrintForm(out, c.x1);
        out = platform::writePrintForm(out, c.y1);
        out = platform::writePrintForm(out, c.x2);
        out = platform::writePrintForm(out, c.y2);
        out = platform::writePrintForm(out, get(b.time, i));
        if (written == 3.0f || written == 5.0f) {
            out = platform::writePrintForm(out, c.auxX);
            out = platform::writePrintForm(out, c.auxY);
            out = platform::writePrintForm(out, written == 3.0f ? get(b.speed, i) : get(b.tag, i));
        }
        text.append(record, endLine(out));
    }
    const auto& p = level.points;
    for (int j = 1; j <= points; ++j) {
        const float kind = get(p.kind, j);
        out = platform::writePrintForm(record, kind);
        out = platform::writePrintForm(out, get(p.x, j));
        out = platform::writePrintForm(out, get(p.y, j));
        if (kindAsWritten(kind) == 4.0f) {
            out = platform::writePrintForm(out, get(p.radius, j));
            out = platform::writePrintForm(out, get(p.jForce, j));
        }
        text.append(record, endLine(out));
    }
    return text;
}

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
