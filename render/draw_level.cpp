/*
 * Draws the level one object at a time through drawShape, inside one graphics batch: boxes first,
 * then points, so where they overlap a point covers a box.
 */
#include "model/model.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace render {

using model::Table;

void drawLevel() {
    const platform::GraphicsBatch batch;
    const float boxes = model::level.boxCount;
    for (int i = 1; i <= model::maxBoxes && static_cast<float>(i) <= boxes; ++i) drawShape(Table::boxes, i);
    const float points = model::level.pointCount;
    for (int j = 1; j <= model::maxPoints && static_cast<float>(j) <= points; ++j) drawShape(Table::points, j);
}

}  // namespace render
