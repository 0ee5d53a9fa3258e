/*
 * Turns an object's kind number into a look and draws it, either singly through drawShape or for
 * the whole level in one shape run. Both routes read the same two constant tables: the single
 * route converts the kind to a row index, the level route finds it by its float bits, and a kind
 * without a row draws nothing on either. columnsReached draws nothing itself. From the same looks
 * and placements it works out which text columns a drawing may touch within some pixel rows, and
 * gives too many rather than too few.
 */
#include "render/shapes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "model/model.h"
#include "platform/page.h"
#include "platform/shape_run.h"

namespace render {

using model::Table;

namespace {

constexpr float flatAspect = 0.18f;

// Each row holds kind, shape, radius and colour. The radius of an outline row is not read; kind 6
// uses its radius for both circles.
constexpr std::array<KindLook, 6> boxLooks{{
    {1, Shape::outline, 0, 9},
    {2, Shape::outline, 0, 4},
    {3, Shape::outlineAndAux, 0, 10},
    {4, Shape::outline, 0, 2},
    {5, Shape::outlineAndAux, 0, 5},
    {6, Shape::twoCircles, 4, 9},
}};

// Kind 4 has radius 0 here because a flat ellipse takes its radius from the point itself.
constexpr std::array<KindLook, 4> pointLooks{{
    {1, Shape::circle, 3, 14},
    {2, Shape::circle, 4, 7},
    {3, Shape::circle, 4, 8},
    {4, Shape::flatEllipse, 0, 10},
}};

// Kinds are numbered from 1 in each table, so a kind is found by its number.
template <std::size_t N>
constexpr bool numberedFromOne(const std::array<KindLook, N>& looks) {
    for (std::size_t i = 0; i < N; ++i)
        if (looks[i].kind != static_cast<float>(i + 1)) return false;
    return true;
}
// find() reads row kind - 1, so a row out of order would give one kind the look of another; this
// stops the build instead.
static_assert(numberedFromOne(boxLooks) && numberedFromOne(pointLooks));

// drawLevel draws boxes as outlines or two circles, points as circles.
template <std::size_t N>
constexpr bool shapesAmong(const std::array<KindLook, N>& looks, std::initializer_list<Shape> shapes) {
    for (const KindLook& look : looks)
        if (std::find(shapes.begin(), shapes.end(), look.shape) == shapes.end()) return false;
    return true;
}
// The level loop takes a box look other than twoCircles for an outline and a point look for some
// circle, so a row with a further shape has to fail here until that loop can draw it.
static_assert(shapesAmong(boxLooks, {Shape::outline, Shape::outlineAndAux, Shape::twoCircles}) &&
              shapesAmong(pointLooks, {Shape::circle, Shape::flatEllipse}));

// The range test comes before the cast: it turns away NaN and values too large for an int, whose
// conversion would be undefined. Comparing the cast value then turns away fractions: 2.5 becomes
// 2, which is not 2.5, so no look is found.
template <std::size_t N>
const KindLook* find(const std::array<KindLook, N>& looks, float kind) {
    if (!(kind >= 1 && kind <= static_cast<float>(N))) return nullptr;
    const int k = static_cast<int>(kind);
    return static_cast<float>(k) == kind ? &looks[static_cast<std::size_t>(k - 1)] : nullptr;
}

const KindLook* findLook(Table t, float kind) { return t == Table::boxes ? find(boxLooks, kind) : find(pointLooks, kind); }

// drawLevel finds a kind by its bits, without converting it: the bits of the
// whole numbers 1 to 8 from bit 21 up, less those of 1, are different numbers
// below 16, so each kind has a place of its own among 16.
struct KindPlace {
    std::uint32_t bits = 0;
    const KindLook* look = nullptr;  // none in a place no kind has
};

// The shifted bits of 1.0 are 508, so kind 1 has place 0. Kind 2 gives 512 - 508 = 4, kind 3 gives
// 6, kind 4 gives 8, kind 5 gives 9 and kind 6 gives 10.
constexpr std::size_t placeOf(std::uint32_t bits) { return ((bits >> 21) - (std::bit_cast<std::uint32_t>(1.0f) >> 21)) & 15; }

template <std::size_t N>
constexpr std::array<KindPlace, 16> placesOf(const std::array<KindLook, N>& looks) {
    // Kind 9 would fall on place 12, which belongs to kind 8.
    static_assert(N <= 8);
    std::array<KindPlace, 16> places{};
    for (const KindLook& look : looks) places[placeOf(std::bit_cast<std::uint32_t>(look.kind))] = {std::bit_cast<std::uint32_t>(look.kind), &look};
    return places;
}

constexpr std::array<KindPlace, 16> boxPlaces = placesOf(boxLooks), pointPlaces = placesOf(pointLooks);

// If two kinds shared a place, the later would overwrite the earlier, whose pointer would then no
// longer match.
template <std::size_t N>
constexpr bool everyKindInItsPlace(const std::array<KindLook, N>& looks, const std::array<KindPlace, 16>& places) {
    for (const KindLook& look : looks)
        if (places[placeOf(std::bit_cast<std::uint32_t>(look.kind))].look != &look) return false;
    return true;
}
static_assert(everyKindInItsPlace(boxLooks, boxPlaces) && everyKindInItsPlace(pointLooks, pointPlaces));

// Equal bits are what an exact comparison of a kind with a whole number finds.
const KindLook* placedLook(const std::array<KindPlace, 16>& places, float kind) {
    const auto bits = std::bit_cast<std::uint32_t>(kind);
    const KindPlace& place = places[placeOf(bits)];
    // The place alone proves nothing: 5.5 shares place 9 with kind 5, and only the full bits tell
    // them apart. An empty place gives null whether its bits match or not.
    return place.bits == bits ? place.look : nullptr;
}

// Fields that the table does not have are set to 0; the shapes in that table's looks do not read
// them.
Placement placementOf(Table t, int number) {
    using model::get;
    const auto& b = model::level.boxes;
    const auto& p = model::level.points;
    return t == Table::boxes ? Placement{get(b.x1, number), get(b.y1, number), get(b.x2, number), get(b.y2, number),
                                         get(b.auxX, number), get(b.auxY, number), 0}
                             : Placement{get(p.x, number), get(p.y, number), 0, 0, 0, 0, get(p.radius, number)};
}

}  // namespace

std::optional<KindLook> lookOf(Table t, float kind) {
    const KindLook* look = findLook(t, kind);
    return look ? std::optional<KindLook>(*look) : std::nullopt;
}

void drawLook(const KindLook& look, const Placement& at, float c) {
    switch (look.shape) {
    case Shape::outline:
        platform::drawBox(at.x1, at.y1, at.x2, at.y2, c);
        break;
    case Shape::outlineAndAux:
        platform::drawBox(at.x1, at.y1, at.x2, at.y2, c);
        platform::setPixel(at.auxX, at.auxY, c);
        break;
    case Shape::twoCircles:
        platform::drawCircle(at.x1, at.y1, look.radius, c);
        platform::drawCircle(at.x2, at.y2, look.radius, c);
        break;
    case Shape::circle:
        platform::drawCircle(at.x1, at.y1, look.radius, c);
        break;
    case Shape::flatEllipse:
        platform::drawCircle(at.x1, at.y1, at.radius, c, flatAspect);
        break;
    }
}

void drawShape(Table t, int number, std::optional<float> colour) {
    const KindLook* look = findLook(t, model::kindOf(t, number));
    // The optional keeps colour 0 apart from no colour given: changeValue passes 0 to wipe an
    // object, and that must not fall back to the kind's colour.
    if (look) drawLook(*look, placementOf(t, number), colour.value_or(look->colour));
}

namespace {

// Where a coordinate may round to: from floor to ceiling.
struct Span {
    double low, high;
};

bool spanOf(float v, Span& s) {
    if (!std::isfinite(v)) return false;
    // By hand, since std::floor and std::ceil are library calls on this path's
    // targets. From 2^23 on every float is whole; below, its whole part is exact
    // in a long long.
    const double d = v;
    if (!(std::fabs(d) < 0x1p23)) {
        s = {d, d};
        return true;
    }
    // The cast cuts towards zero, so one end may need moving by one: 2.3 gives 2 and 3, -2.5 gives
    // -3 and -2, and a whole number gives itself twice.
    const auto whole = static_cast<double>(static_cast<long long>(d));
    s = {whole > d ? whole - 1 : whole, whole < d ? whole + 1 : whole};
    return true;
}

bool meets(Span s, int y0, int y1) { return s.high >= y0 && s.low <= y1; }

void addColumns(Columns& c, Span x) {
    // Cutting the span to the page keeps the bit index in range; a span wholly off the page ends
    // with from above to and sets nothing. With cells of 8 pixels, 15 to 17 sets bits 1 and 2.
    const double from = std::max(x.low, 0.0), to = std::min(x.high, platform::pageWidth - 1.0);
    if (!(from <= to)) return;
    for (int col = static_cast<int>(from) / platform::cellSize; col <= static_cast<int>(to) / platform::cellSize; ++col)
        c.set(static_cast<std::size_t>(col));
}

// A circle of radius r around (x, y), with its radius along y at most r.
bool addCircle(Columns& c, float x, float y, float r, int y0, int y1) {
    Span sx, sy, sr;
    if (!spanOf(x, sx) || !spanOf(y, sy) || !spanOf(r, sr)) return false;
    // The radius is rounded up, with one pixel of margin, and a negative one counts as 0. Radius 3
    // at x 320.4 reaches from 320 - 4 to 321 + 4, so 316 to 325.
    const double reach = std::max(sr.high, 0.0) + 1;
    if (meets({sy.low - reach, sy.high + reach}, y0, y1)) addColumns(c, {sx.low - reach, sx.high + reach});
    return true;
}

// The edges of the rectangle through two corners. The rows first: most
// shapes lie wholly above or below the rows asked about.
bool addOutline(Columns& c, const Placement& at, int y0, int y1) {
    Span ya, yb;
    if (!spanOf(at.y1, ya) || !spanOf(at.y2, yb)) return false;
    const bool edgesMeet = meets({std::min(ya.low, yb.low), std::max(ya.high, yb.high)}, y0, y1);
    // Rows that miss the rectangle need no columns, but this answer holds only for finite x
    // values; otherwise the code below reports the placement as unknown.
    if (!edgesMeet && std::isfinite(at.x1) && std::isfinite(at.x2)) return true;
    Span xa, xb;
    if (!spanOf(at.x1, xa) || !spanOf(at.x2, xb)) return false;
    // A horizontal edge within the rows touches every column between the corners. If the rows lie
    // strictly between the two edges, just the sides cross them: y 400 to 500 against rows 448 to
    // 463 adds only the columns at x1 and x2.
    if (meets(ya, y0, y1) || meets(yb, y0, y1)) addColumns(c, {std::min(xa.low, xb.low), std::max(xa.high, xb.high)});
    if (edgesMeet) {
        addColumns(c, xa);
        addColumns(c, xb);
    }
    return true;
}

bool addPixel(Columns& c, float x, float y, int y0, int y1) {
    Span sx, sy;
    if (!spanOf(y, sy)) return false;
    if (!meets(sy, y0, y1)) return std::isfinite(x);
    if (!spanOf(x, sx)) return false;
    addColumns(c, sx);
    return true;
}

}  // namespace

// Follows drawLook shape by shape.
Columns columnsReached(Table t, int number, int y0, int y1) {
    const KindLook* look = findLook(t, model::kindOf(t, number));
    if (!look) return {};
    const Placement at = placementOf(t, number);
    Columns c;
    bool known = true;
    switch (look->shape) {
    case Shape::outline:
        known = addOutline(c, at, y0, y1);
        break;
    case Shape::outlineAndAux:
        known = addOutline(c, at, y0, y1) && addPixel(c, at.auxX, at.auxY, y0, y1);
        break;
    case Shape::twoCircles:
        known = addCircle(c, at.x1, at.y1, look->radius, y0, y1) && addCircle(c, at.x2, at.y2, look->radius, y0, y1);
        break;
    case Shape::circle:
        known = addCircle(c, at.x1, at.y1, look->radius, y0, y1);
        break;
    case Shape::flatEllipse:
        // The ellipse is measured as a full circle of its radius, which may count rows it does not
        // fill but misses none.
        known = addCircle(c, at.x1, at.y1, at.radius, y0, y1);
        break;
    }
    // Columns gathered before a coordinate proved not finite are dropped in favour of all columns,
    // since a partial set could leave out a cell that was drawn into.
    return known ? c : Columns().set();
}

void drawLevel() {
    platform::ShapeRun run;
    const int flatSquash = platform::squashOf(flatAspect), roundSquash = platform::squashOf(std::nullopt);
    const auto& b = model::level.boxes;
    const float boxes = model::level.boxCount;
    // The table bound guards the index, as the count is a float that could exceed it. A NaN count
    // fails the comparison and draws nothing.
    for (int i = 1; i <= model::maxBoxes && static_cast<float>(i) <= boxes; ++i) {
        const KindLook* look = placedLook(boxPlaces, b.kind[i]);
        if (!look) continue;
        // The colours in both tables lie between 2 and 14, so the narrowing loses nothing.
        const auto c = static_cast<std::uint8_t>(look->colour);
        if (look->shape == Shape::twoCircles) {
            platform::runCircle(run, b.x1[i], b.y1[i], look->radius, c, 1.0f, roundSquash);
            platform::runCircle(run, b.x2[i], b.y2[i], look->radius, c, 1.0f, roundSquash);
            continue;
        }
        platform::runBox(run, b.x1[i], b.y1[i], b.x2[i], b.y2[i], c);
        if (look->shape == Shape::outlineAndAux) platform::runPixel(run, b.auxX[i], b.auxY[i], c);
    }
    const auto& p = model::level.points;
    const float points = model::level.pointCount;
    for (int j = 1; j <= model::maxPoints && static_cast<float>(j) <= points; ++j) {
        const KindLook* look = placedLook(pointPlaces, p.kind[j]);
        if (!look) continue;
        // Chosen without a branch, since neighbouring points are often of different kinds.
        const bool flat = look->shape == Shape::flatEllipse;
        const float radius = flat ? model::get(p.radius, j) : look->radius;
        platform::runCircle(run, p.x[j], p.y[j], radius, static_cast<std::uint8_t>(look->colour), flat ? flatAspect : 1.0f,
                            flat ? flatSquash : roundSquash);
    }
    platform::endShapeRun(run);
}

}  // namespace render
