#pragma once
// How a level lies in a Tiled map: one object layer per kind, each object
// in the shape the editor draws, and what writer and reader share of it.
#include <optional>
#include <string>
#include <vector>

#include "render/shapes.h"

namespace vexolevel::tmx {

// The page on the cursor's grid.
constexpr int tileSize = 10;
constexpr int mapWidth = 64, mapHeight = 48;

struct Layer {
    model::Table table;
    std::optional<float> kind;  // none: the hidden layer of kinds nothing draws
};

// Box kinds, then point kinds, in the order the editor draws them, then the
// two hidden layers.
std::vector<Layer> layers();
std::string layerName(const Layer& l);
// The kind colour as Tiled writes colours, "#rrggbb".
std::string layerColour(const Layer& l);
// The layer an object of this kind goes to.
Layer layerOf(model::Table t, float kind);

// Layer and object properties that tie a map to the level.
constexpr const char* tableProperty = "table";  // "box" or "point", on a layer
constexpr const char* kindProperty = "kind";    // on a layer and on every object
constexpr const char* numberProperty = "number";
constexpr const char* boxProperty = "box";      // on the extra point or second circle of a box
constexpr const char* partProperty = "part";
constexpr const char* extraPointPart = "extra point";
constexpr const char* secondCornerPart = "second corner";
constexpr const char* extraHeaderProperty = "extraHeader";
const char* tableName(model::Table t);

enum class Shape { rectangle, ellipse, point };

struct Geometry {
    Shape shape;
    double x = 0, y = 0, width = 0, height = 0;
};

// A rectangle through two opposite corners.
Geometry rectangleThrough(double x1, double y1, double x2, double y2);
// An ellipse of radii rx, ry centred on (cx, cy).
Geometry ellipseAround(double cx, double cy, double rx, double ry);
Geometry pointAt(double x, double y);
double centreX(const Geometry& g);
double centreY(const Geometry& g);

// The same but for Tiled's rounding: Tiled keeps six significant digits of
// a geometry it writes, and geometry written from single-precision values
// reads back as the same single-precision value.
bool sameValue(double a, double b);
bool sameGeometry(const Geometry& a, const Geometry& b);

// The geometry a box's main object has: its rectangle, or its first circle.
Geometry boxGeometry(float kind, float x1, float y1, float x2, float y2);
// The second circle of a kind-6 box, or the extra point of kinds 3 and 5.
Geometry secondCircle(float x2, float y2);
Geometry extraPoint(float auxX, float auxY);
Geometry pointGeometry(float kind, float x, float y, float radius);

}  // namespace vexolevel::tmx
