#include "app/vexolevel/object_tables.h"

namespace vexolevel {

std::array<ObjectTable, 2> objectTables() {
    return {{
        {levelfile::Record::box, "boxes", "box", model::boxCount, model::maxBoxes, model::boxes.kind,
         levelfile::visitBoxRecord},
        {levelfile::Record::point, "points", "point", model::pointCount, model::maxPoints, model::points.kind,
         levelfile::visitPointRecord},
    }};
}

}  // namespace vexolevel
