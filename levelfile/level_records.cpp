#include "levelfile/level_records.h"

#include <cmath>

#include "model/model.h"
#include "platform/failure.h"

namespace levelfile {

namespace {

template <std::size_t N>
void visit(std::array<float, N>& column, int i, const RecordItem& item) {
    model::put(column, i, item(model::get(column, i)));
}

}  // namespace

void visitBoxRecord(int i, const RecordItem& item) {
    auto& b = model::boxes;
    for (auto* column : {&b.kind, &b.x1, &b.y1, &b.x2, &b.y2, &b.time}) visit(*column, i, item);
    const float kind = model::get(b.kind, i);
    if (kind == 3.0f) {
        visit(b.auxX, i, item);
        visit(b.auxY, i, item);
        visit(b.speed, i, item);
    } else if (kind == 5.0f) {
        visit(b.auxX, i, item);
        visit(b.auxY, i, item);
        visit(b.tag, i, item);
    }
}

void visitPointRecord(int j, const RecordItem& item) {
    auto& p = model::points;
    for (auto* column : {&p.kind, &p.x, &p.y}) visit(*column, j, item);
    if (model::get(p.kind, j) == 4.0f) {
        visit(p.radius, j, item);
        visit(p.jForce, j, item);
    }
}

void checkCounts() {
    if (std::floor(model::boxCount) > model::maxBoxes || std::floor(model::pointCount) > model::maxPoints)
        throw platform::Failure(platform::err::tooManyObjects);
}

}  // namespace levelfile
