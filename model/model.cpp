/*
 * Holds the one level and the one editor state, and compares levels by the bits of their floats.
 * The slot comparisons hand a test to allColumns, which applies it to each pair of columns and
 * stops at the first that fails. A column added to a table must be added there too, or changes in
 * it go unnoticed.
 */
#include "model/model.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace model {

Level level;
Editor editor;

// Comparing raw memory needs this: a member such as a string would put pointers into the bytes.
static_assert(std::is_trivially_copyable_v<Level> && sizeof(Level) % sizeof(float) == 0, "a level is floats only");

bool sameLevel(const Level& a, const Level& b) { return std::memcmp(&a, &b, sizeof(Level)) == 0; }

namespace {

template <std::size_t N>
bool differ(const std::array<float, N>& a, const std::array<float, N>& b, int i) {
    // get gives 0 past a column's end, so object 150 never differs in tag, which has 101 elements.
    const float x = get(a, i), y = get(b, i);
    return std::memcmp(&x, &y, sizeof x) != 0;
}

// Whether same(column of a, column of b) holds for every column of the tables.
template <typename Same>
bool allColumns(const BoxTable& a, const BoxTable& b, Same same) {
    return same(a.kind, b.kind) && same(a.x1, b.x1) && same(a.y1, b.y1) && same(a.x2, b.x2) && same(a.y2, b.y2) &&
           same(a.time, b.time) && same(a.auxX, b.auxX) && same(a.auxY, b.auxY) && same(a.speed, b.speed) &&
           same(a.tag, b.tag);
}
template <typename Same>
bool allColumns(const PointTable& a, const PointTable& b, Same same) {
    return same(a.kind, b.kind) && same(a.x, b.x) && same(a.y, b.y) && same(a.radius, b.radius) && same(a.jForce, b.jForce);
}

// Slots 0 to last of two columns, as many as they have.
struct SameUpTo {
    int last;
    template <std::size_t N>
    bool operator()(const std::array<float, N>& a, const std::array<float, N>& b) const {
        // Cut to the column's length: last = 150 compares 151 floats of kind but only the 101 of
        // tag. A negative last still compares slot 0.
        const std::size_t n = std::min(static_cast<std::size_t>(std::max(last, 0)) + 1, N);
        return std::memcmp(a.data(), b.data(), n * sizeof(float)) == 0;
    }
};

}  // namespace

bool slotDiffers(const BoxTable& a, const BoxTable& b, int i) {
    return !allColumns(a, b, [i](const auto& x, const auto& y) { return !differ(x, y, i); });
}

bool slotDiffers(const PointTable& a, const PointTable& b, int i) {
    return !allColumns(a, b, [i](const auto& x, const auto& y) { return !differ(x, y, i); });
}

bool sameObjectsUpTo(const Level& a, const Level& b, int boxes, int points) {
    return allColumns(a.boxes, b.boxes, SameUpTo{boxes}) && allColumns(a.points, b.points, SameUpTo{points});
}

void resetModel() {
    level = Level{};
    editor = Editor{};
}

}  // namespace model
