#include "propedit/fields.h"

#include <array>

#include "model/model.h"

namespace propedit {

namespace {

// table: the level's table, column: its field.
template <auto table, auto column>
constexpr Value valueOf{
    [](int n) { return model::get(model::level.*table.*column, n); },
    [](int n, float v) { model::put(model::level.*table.*column, n, v); },
};

using B = model::BoxTable;
using P = model::PointTable;
constexpr auto boxes = &model::Level::boxes;
constexpr auto points = &model::Level::points;

const std::array<Field, 12> boxFields{{
    {1, std::nullopt, "Kind:", valueOf<boxes, &B::kind>, 57, 33, 17},
    {2, std::nullopt, "X1:", valueOf<boxes, &B::x1>, 57, 4, 12},
    {4, std::nullopt, "X2:", valueOf<boxes, &B::x2>, 57, 13, 12},
    {3, std::nullopt, "Y1:", valueOf<boxes, &B::y1>, 58, 4, 24},
    {5, std::nullopt, "Y2:", valueOf<boxes, &B::y2>, 58, 13, 23},
    {6, 3, "MX:", valueOf<boxes, &B::auxX>, 57, 22, 0},
    {7, 3, "MY:", valueOf<boxes, &B::auxY>, 58, 22, 0},
    {8, 3, "Speed:", valueOf<boxes, &B::speed>, 58, 32, 12},
    {6, 5, "TX:", valueOf<boxes, &B::auxX>, 57, 22, 0},
    {7, 5, "TY:", valueOf<boxes, &B::auxY>, 58, 22, 0},
    {8, 5, "  Tag:", valueOf<boxes, &B::tag>, 58, 32, 12},
    {9, 5, "Time:", valueOf<boxes, &B::time>, 57, 42, 0},
}};

const std::array<Field, 5> pointFields{{
    {1, std::nullopt, "Kind:", valueOf<points, &P::kind>, 57, 33, 15},
    {2, std::nullopt, "X: ", valueOf<points, &P::x>, 57, 4, 12},
    {3, std::nullopt, "Y: ", valueOf<points, &P::y>, 58, 4, 12},
    {4, 4, "Radius: ", valueOf<points, &P::radius>, 57, 13, 7},
    {5, 4, "JForce: ", valueOf<points, &P::jForce>, 58, 13, 24},
}};

}  // namespace

std::span<const Field> fieldsOf(model::Table t) {
    if (t == model::Table::boxes) return boxFields;
    return pointFields;
}

float kindOf(model::Table t, int number) {
    return t == model::Table::boxes ? model::get(model::level.boxes.kind, number) : model::get(model::level.points.kind, number);
}

void setKind(model::Table t, int number, float kind) {
    if (t == model::Table::boxes) {
        model::put(model::level.boxes.kind, number, kind);
    } else {
        model::put(model::level.points.kind, number, kind);
    }
}

float fieldCountOf(model::Table t, int number) {
    const float kind = kindOf(t, number);
    float n = 0;
    for (const Field& f : fieldsOf(t)) n += hasField(f, kind) ? 1.0f : 0.0f;
    return n;
}

const Field* fieldAt(model::Table t, int number, float index) {
    const float kind = kindOf(t, number);
    for (const Field& f : fieldsOf(t))
        if (f.number == index && hasField(f, kind)) return &f;
    return nullptr;
}

}  // namespace propedit
