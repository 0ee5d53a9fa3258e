/*
 * Describes boxes and points in one form, so that a caller can loop over both; count and kinds are
 * references into model::level, so writing through them changes the level.
 */
#include "app/vexolevel/object_tables.h"

namespace vexolevel {

std::array<ObjectTable, 2> objectTables() {
    return {{
        {model::Table::boxes, "boxes", "box", model::level.boxCount, model::maxBoxes, model::level.boxes.kind,
         [](int i, const levelfile::RecordItem& item) { levelfile::visitBoxRecord(model::level, i, item); }},
        {model::Table::points, "points", "point", model::level.pointCount, model::maxPoints, model::level.points.kind,
         [](int j, const levelfile::RecordItem& item) { levelfile::visitPointRecord(model::level, j, item); }},
    }};
}

}  // namespace vexolevel
