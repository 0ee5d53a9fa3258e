#include "model/level_copy.h"

#include <cstring>

namespace model {

Level copyOfLevel() { return {boxes, points, boxCount, pointCount, extraHeader}; }

void restoreLevel(const Level& level) {
    boxes = level.boxes;
    points = level.points;
    boxCount = level.boxCount;
    pointCount = level.pointCount;
    extraHeader = level.extraHeader;
}

// Bit for bit, so that a value's sign or NaN pattern counts as a change.
bool sameLevel(const Level& a, const Level& b) {
    return std::memcmp(&a.boxes, &b.boxes, sizeof a.boxes) == 0 && std::memcmp(&a.points, &b.points, sizeof a.points) == 0 &&
           std::memcmp(&a.boxCount, &b.boxCount, sizeof(float)) == 0 &&
           std::memcmp(&a.pointCount, &b.pointCount, sizeof(float)) == 0 &&
           std::memcmp(&a.extraHeader, &b.extraHeader, sizeof(float)) == 0;
}

}  // namespace model
