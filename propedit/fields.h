#pragma once
// The fields of boxes and points: the value each edits, where the panel
// shows it and which kinds have it. These tables alone decide the field
// count, what digits change, the panel and the field mark.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "render/shapes.h"

namespace propedit {

// Access to one value column by object number, bounds-safe.
struct Value {
    std::span<float> column;
    float read(int number) const { return model::get(std::span<const float>(column), number); }
    void write(int number, float v) const { model::put(column, number, v); }
};

struct Field {
    float number;                   // the fieldIndex that selects it
    std::optional<float> onlyKind;  // none: every kind; else the one kind, compared exactly
    std::string_view label;
    Value value;
    int row, column;
    int blankRun;  // blanks written after the value in the panel
};

// In panel order.
std::span<const Field> fieldsOf(model::Table t);

inline bool hasField(const Field& f, float kind) { return !f.onlyKind || *f.onlyKind == kind; }

// The fields an object of one kind has: in panel order, and by the index
// that selects each.
struct KindFields {
    std::array<const Field*, 12> inOrder{};
    std::size_t count = 0;
    std::array<const Field*, 10> byIndex{};  // none where the kind has no field of that index
    std::size_t layout = 0;                   // its place among both tables' field sets, below maxLayouts
};
constexpr std::size_t maxLayouts = 8;
// The most fields a table has, and the most cells one entry takes (label,
// print form and its blank, blank run): a kept panel holds no more. The
// field sets are checked against both when they are made.
constexpr std::size_t maxFields = 16, maxEntryCells = 46;
const KindFields& fieldsOfKind(model::Table t, float kind);

void setKind(model::Table t, int number, float kind);
float fieldCountOf(model::Table t, int number);
// The field that `index` selects for object `number`, or none.
const Field* fieldAt(model::Table t, int number, float index);
inline const Field* fieldAt(const KindFields& k, float index) {
    if (!(index >= 1 && index < static_cast<float>(k.byIndex.size()))) return nullptr;
    const auto i = static_cast<std::size_t>(index);
    return static_cast<float>(i) == index ? k.byIndex[i] : nullptr;
}

}  // namespace propedit
