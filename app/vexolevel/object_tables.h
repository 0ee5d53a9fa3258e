#pragma once
// The two tables of a level as vexolevel walks them: boxes, then points.
#include <array>

#include "levelfile/level_records.h"
#include "model/model.h"

namespace vexolevel {

struct ObjectTable {
    model::Table table;
    const char* plural;  // "boxes": the JSON key
    const char* noun;    // "box": one object, in messages
    float& count;
    int most;
    decltype(model::BoxTable::kind)& kinds;
    void (*visit)(int, const levelfile::RecordItem&);
};

std::array<ObjectTable, 2> objectTables();

}  // namespace vexolevel
