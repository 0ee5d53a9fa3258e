#pragma once
// How each kind of object looks: one table for the renderer, the placement
// tools and the property editor.
#include <bitset>
#include <optional>

#include "model/model.h"
#include "platform/page.h"

namespace render {

enum class Shape {
    outline,        // rectangle through the two corners
    outlineAndAux,  // rectangle, then one pixel at the extra point
    twoCircles,     // circles of radius 4 on both corners
    circle,         // circle of the look's radius
    flatEllipse,    // circle of the point's radius with aspect 0.18
};

struct KindLook {
    float kind;
    Shape shape;
    float radius;  // for circle shapes; flatEllipse uses the point's radius
    float colour;
};

// The look of a kind, compared exactly; none for a kind nothing draws.
std::optional<KindLook> lookOf(model::Table t, float kind);

// Where a shape goes: a box's corners and extra point, or a point at (x1, y1)
// with its radius.
struct Placement {
    float x1, y1, x2, y2, auxX, auxY, radius;
};

// Draws one shape of a look at a placement in colour c.
void drawLook(const KindLook& look, const Placement& at, float c);

// Draws object `number` of table t in its kind's shape, in `colour` or else
// its kind colour. Objects of other kinds draw nothing.
void drawShape(model::Table t, int number, std::optional<float> colour = std::nullopt);

// The text columns (bit c: column c + 1) in which drawing object `number` of
// table t may write pixels of rows y0 to y1: at least every one it writes,
// all of them where its placement is not a finite number.
using Columns = std::bitset<platform::cellColumns>;
Columns columnsReached(model::Table t, int number, int y0, int y1);

// Draws every box, then every point, in number order.
void drawLevel();

}  // namespace render
