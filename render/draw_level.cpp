#include "core/model.h"
#include "render/shapes.h"

namespace render {

void drawLevel() {
    const float boxes = core::boxCount;
    for (int i = 1; i <= core::maxBoxes && static_cast<float>(i) <= boxes; ++i) drawShape(Table::boxes, i);
    const float points = core::pointCount;
    for (int j = 1; j <= core::maxPoints && static_cast<float>(j) <= points; ++j) drawShape(Table::points, j);
}

}  // namespace render
