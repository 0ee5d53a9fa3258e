/*
 * Maps the fields of boxes and points to the shapes, layers and colours of a Tiled map. Shape,
 * radius and colour come from render::lookOf, so a kind for which it gives nothing falls to a
 * hidden layer and to a plain rectangle or point. Ellipses are held by the top left corner of
 * their bounding box, and centreX and centreY get the centre back from it.
 */
#include "app/vexolevel/tmx_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/page.h"

namespace vexolevel::tmx {

namespace {

constexpr double flatAspect = 0.18;

}  // namespace

bool sameValue(double a, double b) {
    constexpr double sixDigits = 1e-5;
    // The tolerance is relative: 123.456789 and 123.457 differ by about 0.0002, within the 0.0012
    // allowed. Near zero it shrinks to nothing, and the single-precision test alone decides.
    return static_cast<float>(a) == static_cast<float>(b) ||
           std::fabs(a - b) <= sixDigits * std::max(std::fabs(a), std::fabs(b));
}

std::vector<Layer> layers() {
    std::vector<Layer> all;
    // Counting stops at the first kind without a look, so drawn kinds must run from 1 without a
    // gap to get their layers.
    for (const model::Table t : {model::Table::boxes, model::Table::points})
        for (float kind = 1; render::lookOf(t, kind); ++kind) all.push_back({t, kind});
    all.push_back({model::Table::boxes, std::nullopt});
    all.push_back({model::Table::points, std::nullopt});
    return all;
}

const char* tableName(model::Table t) { return t == model::Table::boxes ? "box" : "point"; }

std::string layerName(const Layer& l) {
    if (!l.kind) return l.table == model::Table::boxes ? "other boxes" : "other points";
    return std::string(tableName(l.table)) + " kind " + std::to_string(static_cast<int>(*l.kind));
}

std::string layerColour(const Layer& l) {
    constexpr int white = 15;
    const int c = l.kind ? static_cast<int>(render::lookOf(l.table, *l.kind)->colour) : white;
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(platform::palette[static_cast<std::size_t>(c)]));
    return text;
}

Layer layerOf(model::Table t, float kind) {
    if (render::lookOf(t, kind)) return {t, kind};
    return {t, std::nullopt};
}

// The corners may come in any order: (30, 50) and (10, 20) give x 10, y 20, width 20, height 30.
Geometry rectangleThrough(double x1, double y1, double x2, double y2) {
    return {Shape::rectangle, std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
}

Geometry ellipseAround(double cx, double cy, double rx, double ry) {
    return {Shape::ellipse, cx - rx, cy - ry, 2 * rx, 2 * ry};
}

Geometry pointAt(double x, double y) { return {Shape::point, x, y, 0, 0}; }

double centreX(const Geometry& g) { return g.x + g.width / 2; }
double centreY(const Geometry& g) { return g.y + g.height / 2; }

bool sameGeometry(const Geometry& a, const Geometry& b) {
    return sameValue(a.x, b.x) && sameValue(a.y, b.y) && sameValue(a.width, b.width) && sameValue(a.height, b.height);
}

Geometry boxGeometry(float kind, float x1, float y1, float x2, float y2) {
    const auto look = render::lookOf(model::Table::boxes, kind);
    if (look && look->shape == render::Shape::twoCircles) return ellipseAround(x1, y1, look->radius, look->radius);
    return rectangleThrough(x1, y1, x2, y2);
}

Geometry secondCircle(float x2, float y2) {
    // The look is used without a check, so kind 6 must keep one.
    const double r = render::lookOf(model::Table::boxes, 6)->radius;
    return ellipseAround(x2, y2, r, r);
}

Geometry extraPoint(float auxX, float auxY) { return pointAt(auxX, auxY); }

Geometry pointGeometry(float kind, float x, float y, float radius) {
    const auto look = render::lookOf(model::Table::points, kind);
    if (!look) return pointAt(x, y);
    if (look->shape == render::Shape::flatEllipse) {
        // A radius that cannot be drawn shows as a point of no size.
        const double r = std::max(double{radius}, 0.0);
        // A radius of 50 gives an ellipse 100 wide and 18 high.
        return ellipseAround(x, y, r, r * flatAspect);
    }
    return ellipseAround(x, y, look->radius, look->radius);
}

}  // namespace vexolevel::tmx
