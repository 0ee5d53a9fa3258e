#include "render/shapes.h"

#include <array>

#include "model/model.h"
#include "platform/page.h"

namespace render {

using model::Table;

namespace {

constexpr float flatAspect = 0.18f;

constexpr std::array<KindLook, 6> boxLooks{{
    {1, Shape::outline, 0, 9},
    {2, Shape::outline, 0, 4},
    {3, Shape::outlineAndAux, 0, 10},
    {4, Shape::outline, 0, 2},
    {5, Shape::outlineAndAux, 0, 5},
    {6, Shape::twoCircles, 4, 9},
}};

constexpr std::array<KindLook, 4> pointLooks{{
    {1, Shape::circle, 3, 14},
    {2, Shape::circle, 4, 7},
    {3, Shape::circle, 4, 8},
    {4, Shape::flatEllipse, 0, 10},
}};

// The looks are those of kinds 1 to N in order: a kind is looked up by its
// whole number, and only a kind exactly equal to one has a look.
template <std::size_t N>
std::optional<KindLook> find(const std::array<KindLook, N>& looks, float kind) {
    if (!(kind >= 1 && kind <= static_cast<float>(N))) return std::nullopt;
    const int whole = static_cast<int>(kind);
    if (static_cast<float>(whole) != kind) return std::nullopt;
    return looks[static_cast<std::size_t>(whole - 1)];
}

template <std::size_t N>
constexpr bool inKindOrder(const std::array<KindLook, N>& looks) {
    for (std::size_t i = 0; i < N; ++i)
        if (looks[i].kind != static_cast<float>(i + 1)) return false;
    return true;
}
static_assert(inKindOrder(boxLooks) && inKindOrder(pointLooks));

}  // namespace

std::optional<KindLook> lookOf(Table t, float kind) {
    return t == Table::boxes ? find(boxLooks, kind) : find(pointLooks, kind);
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
    using model::get;
    const auto& b = model::level.boxes;
    const auto& p = model::level.points;
    const float kind = t == Table::boxes ? get(b.kind, number) : get(p.kind, number);
    const auto look = lookOf(t, kind);
    if (!look) return;
    const Placement at = t == Table::boxes
                             ? Placement{get(b.x1, number), get(b.y1, number), get(b.x2, number), get(b.y2, number),
                                         get(b.auxX, number), get(b.auxY, number), 0}
                             : Placement{get(p.x, number), get(p.y, number), 0, 0, 0, 0, get(p.radius, number)};
    drawLook(*look, at, colour.value_or(look->colour));
}

}  // namespace render
