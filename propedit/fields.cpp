/*
 * Lists the editable fields of boxes and points and, at start-up, sorts them into one set per kind
 * that has fields of its own, plus one for every other kind. Lookups by kind then return a ready
 * set, from which come the field count, the field an index selects and the panel's entries. The
 * sets point into the two tables, and each Field reads and writes the level's own columns.
 */
#include "propedit/fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "model/model.h"
#include "platform/number_text.h"
#include "platform/text_grid.h"

namespace propedit {

namespace {

// table: the level's table, column: its field.
template <auto table, auto column>
constexpr Value valueOf{model::level.*table.*column};

using B = model::BoxTable;
using P = model::PointTable;
constexpr auto boxes = &model::Level::boxes;
constexpr auto points = &model::Level::points;

// Entries are drawn in this order, while the first number is what the index selects: X2 stands
// before Y1 yet is reached after it. Kinds 3 and 5 both use numbers 6 to 8, and MX and TX edit the
// same column.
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

// Each kind that has fields of its own, and what every other kind has.
template <std::size_t N>
struct KindLayouts {
    std::array<float, N> kinds{};
    std::size_t kindCount = 0;
    std::array<KindFields, N + 1> fields{};  // [kindCount]: every other kind
};

// Numbered from `first` on.
template <std::size_t N>
KindLayouts<N> layoutsOf(const std::array<Field, N>& table, std::size_t first) {
    static_assert(N <= maxFields);
    KindLayouts<N> l;
    for (const Field& f : table)
        if (f.onlyKind && std::find(l.kinds.begin(), l.kinds.begin() + l.kindCount, *f.onlyKind) == l.kinds.begin() + l.kindCount)
            l.kinds[l.kindCount++] = *f.onlyKind;
    for (std::size_t k = 0; k <= l.kindCount; ++k) {
        const float kind = k < l.kindCount ? l.kinds[k] : NAN;  // a NaN kind has only the fields of every kind
        KindFields& kf = l.fields[k];
        kf.layout = first + k;
        if (kf.layout >= maxLayouts) throw std::logic_error("more field sets than maxLayouts");
        for (const Field& f : table) {
            if (!hasField(f, kind)) continue;
            // The panel is kept as cells: no entry wraps onto the next row.
            const std::size_t longest = f.label.size() + platform::maxNumberText + 1 + static_cast<std::size_t>(f.blankRun);
            if (f.column - 1 + longest > platform::textColumns) throw std::logic_error("a panel entry that would wrap");
            if (longest > maxEntryCells) throw std::logic_error("a panel entry longer than its kept cells");
            // The table comes in by reference, so these pointers stay good for as long as the
            // static tables do.
            kf.inOrder[kf.count++] = &f;
            kf.byIndex.at(static_cast<std::size_t>(f.number)) = &f;
        }
    }
    return l;
}

const KindLayouts<12> boxLayouts = layoutsOf(boxFields, 0);
// Box kinds 3 and 5 take layouts 0 and 1 and other boxes 2, so points start at 3: kind 4 gets 3,
// the rest 4. This needs boxLayouts made first, which its place above ensures.
const KindLayouts<5> pointLayouts = layoutsOf(pointFields, boxLayouts.kindCount + 1);

template <std::size_t N>
const KindFields& find(const KindLayouts<N>& l, float kind) {
    // Compares exactly: a kind of 3.5, or NaN, matches none and gets the last set.
    for (std::size_t k = 0; k < l.kindCount; ++k)
        if (l.kinds[k] == kind) return l.fields[k];
    return l.fields[l.kindCount];
}

}  // namespace

const KindFields& fieldsOfKind(model::Table t, float kind) {
    return t == model::Table::boxes ? find(boxLayouts, kind) : find(pointLayouts, kind);
}

std::span<const Field> fieldsOf(model::Table t) {
    if (t == model::Table::boxes) return boxFields;
    return pointFields;
}

void setKind(model::Table t, int number, float kind) {
    if (t == model::Table::boxes) {
        model::put(model::level.boxes.kind, number, kind);
    } else {
        model::put(model::level.points.kind, number, kind);
    }
}

// Numbers within a set run from 1 without gaps, so the count is also the highest index: 8 for box
// kind 3, 9 for kind 5, 5 for other boxes.
float fieldCountOf(model::Table t, int number) {
    return static_cast<float>(fieldsOfKind(t, model::kindOf(t, number)).count);
}

const Field* fieldAt(model::Table t, int number, float index) { return fieldAt(fieldsOfKind(t, model::kindOf(t, number)), index); }

}  // namespace propedit
