/*
 * Walks the items of a level's header and records in file order. Each item's old value goes to a
 * callback and its answer is stored, so the same walk can read, change or just look at a level.
 * The kind of a record decides which items follow, and the count check keeps the records within
 * the tables.
 */
#include "levelfile/level_records.h"

#include <cmath>

#include "model/model.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace levelfile {

float kindAsWritten(float kind) {
    // A whole number of at most 7 digits is written exactly and reads back as itself.
    if (kind != 0 && std::fabs(kind) < 10000000.0f && kind == std::trunc(kind)) return kind;
    // Zero comes this way too, so a negative zero takes the form its text gives.
    return platform::storeSingle(platform::parseNumber(platform::formatNumber(kind)));
}

namespace {

template <std::size_t N>
void visit(std::array<float, N>& column, model::Table t, int i, const char* field, const RecordItem& item) {
    // Depends on the length of this very column.
    const bool kept = i >= 0 && static_cast<std::size_t>(i) < N;
    model::put(column, i, item({t, i, field, kept}, model::get(column, i)));
}

void visitScalar(float& value, const char* field, const RecordItem& item) {
    value = item({std::nullopt, 0, field, true}, value);
}

float kindBy(KindRule rule, float kind) { return rule == KindRule::held ? kind : kindAsWritten(kind); }

}  // namespace

void visitHeader(model::Level& level, const RecordItem& item) {
    visitScalar(level.boxCount, "boxCount", item);
    visitScalar(level.pointCount, "pointCount", item);
    visitScalar(level.extraHeader, "extraHeader", item);
}

void visitBoxRecord(model::Level& level, int i, const RecordItem& item, KindRule rule) {
    auto& b = level.boxes;
    auto field = [&](auto& column, const char* name) { visit(column, model::Table::boxes, i, name, item); };
    field(b.kind, "kind");
    field(b.x1, "x1");
    field(b.y1, "y1");
    field(b.x2, "x2");
    field(b.y2, "y2");
    field(b.time, "time");
    // Fetched only after the kind was visited, so a kind just read decides.
    const float kind = kindBy(rule, model::get(b.kind, i));
    // Kinds 3 and 5 have nine items, the others six.
    if (kind == 3.0f || kind == 5.0f) {
        field(b.auxX, "auxX");
        field(b.auxY, "auxY");
        if (kind == 3.0f) field(b.speed, "speed");
        else field(b.tag, "tag");
    }
}

void visitPointRecord(model::Level& level, int j, const RecordItem& item, KindRule rule) {
    auto& p = level.points;
    auto field = [&](auto& column, const char* name) { visit(column, model::Table::points, j, name, item); };
    field(p.kind, "kind");
    field(p.x, "x");
    field(p.y, "y");
    // Kind 4 has five items, the others three.
    if (kindBy(rule, model::get(p.kind, j)) == 4.0f) {
        field(p.radius, "radius");
        field(p.jForce, "jForce");
    }
}

void checkCounts(const model::Level& level) {
    // Only the whole part counts, as the record loops stop there: maxBoxes + 0.5 still passes.
    if (std::floor(level.boxCount) > model::maxBoxes || std::floor(level.pointCount) > model::maxPoints)
        throw platform::Failure(platform::err::tooManyObjects);
}

}  // namespace levelfile
