#pragma once
// How each kind of object looks: one table for the renderer, the placement
// tools and the property editor.
#include <optional>

namespace render {

enum class Table { boxes = 1, points = 2 };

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
std::optional<KindLook> lookOf(Table t, float kind);

// Draws object `number` of table t in its kind's shape, in `colour` or else
// its kind colour. Objects of other kinds draw nothing.
void drawShape(Table t, int number, std::optional<float> colour = std::nullopt);

// Draws every box, then every point, in number order.
void drawLevel();

}  // namespace render
