/*
 * Finds the object a page pixel falls on and puts its values into words. The search goes through
 * the level's tables backwards, points before boxes, and stops at the first hit, which is the one
 * drawn on top. The resulting reference holds a table and a number counted from 1, and the
 * description reads the level again through it, so it has to be used before the level changes.
 */
#include "app/window/object_at.h"

#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "platform/number_text.h"
#include "render/shapes.h"

namespace window {

namespace {

using model::get;
using model::Table;

constexpr double pointMargin = 3;
constexpr double flatAspect = 0.18;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
double pixel(float v) { return std::nearbyint(static_cast<double>(v)); }

// The corners may be stored in either order: x1 = 140 and x2 = 100 still hold 100 to 140, both
// edges included.
bool boxHolds(int n, int x, int y) {
    const auto& b = model::level.boxes;
    const double x1 = pixel(get(b.x1, n)), x2 = pixel(get(b.x2, n));
    const double y1 = pixel(get(b.y1, n)), y2 = pixel(get(b.y2, n));
    return x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) && y <= std::max(y1, y2);
}

bool pointHolds(int n, const render::KindLook& look, int x, int y) {
    const auto& p = model::level.points;
    const double dx = x - pixel(get(p.x, n)), dy = y - pixel(get(p.y, n));
    if (look.shape != render::Shape::flatEllipse) {
        const double r = look.radius + pointMargin;
        return dx * dx + dy * dy <= r * r;
    }
    // A flat ellipse takes its size from the point itself, not from its kind. Radius 50 gives half
    // axes of 53 and 12; the margin also keeps both above zero at radius 0.
    const double radius = get(p.radius, n);
    if (!(radius >= 0)) return false;  // such a point is not drawn
    const double a = radius + pointMargin, b = radius * flatAspect + pointMargin;
    return (dx / a) * (dx / a) + (dy / b) * (dy / b) <= 1;
}

// Limited before the conversion, so a huge count cannot overflow the int; anything below 1, or not
// a number, gives 0.
int countOf(float count, int most) {
    return count >= 1 ? static_cast<int>(std::min(count, static_cast<float>(most))) : 0;
}

std::string number(float v) {
    std::string t = platform::formatNumber(v);
    // Drops the blanks in front of the number, so that it can follow a comma directly.
    return t.substr(t.find_first_not_of(' '));
}

std::string at(float x, float y) { return number(x) + "," + number(y); }

}  // namespace

std::optional<ObjectRef> objectAt(int x, int y) {
    // Points are drawn after the boxes, each table in number order.
    for (int n = countOf(model::level.pointCount, model::maxPoints); n >= 1; --n) {
        auto look = render::lookOf(Table::points, get(model::level.points.kind, n));
        if (look && pointHolds(n, *look, x, y)) return ObjectRef{Table::points, n};
    }
    for (int n = countOf(model::level.boxCount, model::maxBoxes); n >= 1; --n)
        if (render::lookOf(Table::boxes, get(model::level.boxes.kind, n)) && boxHolds(n, x, y)) return ObjectRef{Table::boxes, n};
    return std::nullopt;
}

std::string describeObject(ObjectRef o) {
    const int n = o.number;
    const bool tagged = n <= model::maxTagged;
    if (o.table == Table::points) {
        const auto& p = model::level.points;
        const float kind = get(p.kind, n);
        std::string t = "point " + std::to_string(n) + ": kind " + number(kind) + ", " + at(get(p.x, n), get(p.y, n));
        if (kind == 4 && tagged) t += ", radius " + number(get(p.radius, n)) + ", jForce " + number(get(p.jForce, n));
        return t;
    }
    const auto& b = model::level.boxes;
    const float kind = get(b.kind, n);
    std::string t = "box " + std::to_string(n) + ": kind " + number(kind) + ", " + at(get(b.x1, n), get(b.y1, n)) +
                    " to " + at(get(b.x2, n), get(b.y2, n)) + ", time " + number(get(b.time, n));
    // Kinds 3 and 5 keep their extra point in the same two fields and differ only in the labels.
    if (kind == 3) t += ", MX " + number(get(b.auxX, n)) + " MY " + number(get(b.auxY, n)) + ", speed " + number(get(b.speed, n));
    if (kind == 5) {
        t += ", TX " + number(get(b.auxX, n)) + " TY " + number(get(b.auxY, n));
        if (tagged) t += ", tag " + number(get(b.tag, n));
    }
    return t;
}

}  // namespace window
