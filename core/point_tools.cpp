/*
 * Adds a point to the level at the cursor for a tool key, and finds the key again from a point's
 * kind. Both directions search one table, so a kind and its key are paired in a single place.
 */
#include "core/point_tools.h"

#include <array>
#include <optional>
#include <string_view>

#include "model/model.h"
#include "render/shapes.h"

namespace core {

using namespace model;

namespace {

struct RadiusAndForce {
    float radius, jForce;
};

struct PointTool {
    std::string_view key;
    float kind;
    std::optional<RadiusAndForce> set;
};

// Shape, radius and colour come from the renderer's look of the kind.
constexpr std::array<PointTool, 4> pointTools{{
    {"c", 1, std::nullopt},
    {"0", 2, std::nullopt},
    {"\xe1", 3, std::nullopt},  // the sharp s of code page 437
    {"j", 4, RadiusAndForce{10, 20}},
}};

const PointTool* toolOf(const std::string& key) {
    for (const PointTool& t : pointTools)
        if (t.key == key) return &t;
    return nullptr;
}

}  // namespace

std::string pointToolKey(float kind) {
    for (const PointTool& t : pointTools)
        if (t.kind == kind) return std::string(t.key);
    return "";
}

void placePoint(const std::string& key) {
    const PointTool* tool = toolOf(key);
    // An unknown key or a full table leaves the level unchanged, as the count is raised only after
    // this check.
    if (!tool || level.pointCount + 1 > maxPoints) return;
    level.pointCount = level.pointCount + 1;
    const int point = slotOf(level.pointCount);
    put(level.points.x, point, editor.cursorX);
    put(level.points.y, point, editor.cursorY);
    put(level.points.kind, point, tool->kind);
    // Only "j" brings values of its own, 10 and 20; for the others the slot's radius and jForce
    // are not written.
    if (tool->set) {
        put(level.points.radius, point, tool->set->radius);
        put(level.points.jForce, point, tool->set->jForce);
    }
    render::drawShape(model::Table::points, point);
}

}  // namespace core
