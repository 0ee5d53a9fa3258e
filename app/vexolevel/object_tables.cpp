#include "app/vexolevel/object_tables.h"

namespace vexolevel {

std::array<ObjectTable, 2> objectTables() {
    return {{
        {model::Table::boxes, "boxes", "box", model::level.boxCount, model::maxBoxes, model::level.boxes.kind,
         levelfile::visitBoxRecord},
        {model::Table::points, "points", "point", model::level.pointCount, model::maxPoints, model::level.points.kind,
         levelfile::visitPointRecord},
    }};
}

}  // namespace vexolevel
