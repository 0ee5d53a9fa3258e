#pragma once
// A whole level as one value: what a load may replace and a failed load must
// give back.
#include "model/model.h"

namespace model {

struct Level {
    BoxTable boxes;
    PointTable points;
    float boxCount, pointCount, extraHeader;
};

Level copyOfLevel();
void restoreLevel(const Level& level);
bool sameLevel(const Level& a, const Level& b);

}  // namespace model
