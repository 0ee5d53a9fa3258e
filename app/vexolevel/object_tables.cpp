#include "app/vexolevel/object_tables.h"

namespace vexolevel {

std::array<ObjectTable, 2> objectTables() {
    return {{
        {levelfile::Record::box, "boxes", "box", model::boxCount, model::maxBoxes, model::boxes.kind,
         [](int i, const levelfile::RecordItem& item) { levelfile::visitBoxRecord(i, item); }},
        {levelfile::Record::point, "points", "point", model::pointCount, model::maxPoints, model::points.kind,
         [](int j, const levelfile::RecordItem& item) { levelfile::visitPointRecord(j, item); }},
    }};
}

}  // namespace vexolevel
