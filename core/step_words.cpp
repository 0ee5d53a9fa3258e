#include "core/step_words.h"

#include <bitset>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "model/model.h"
#include "platform/keyboard.h"

namespace core {

namespace {

std::string numberOf(float n) {
    if (!(std::fabs(n) < 1e9f)) return "?";
    return std::to_string(static_cast<long>(std::lround(n)));
}

std::string levelName(const std::string& levelNum) {
    return levelNum.empty() ? "level.dat" : "level " + levelNum;
}

// The object number a changed word of a table belongs to.
template <class Table, class... Columns>
int slotOfWord(std::uint32_t word, const Table& t, const Columns&... columns) {
    const float* at = reinterpret_cast<const float*>(&t) + word;
    int slot = -1;
    auto look = [&](const auto& c) {
        if (at >= c.data() && at < c.data() + c.size()) slot = static_cast<int>(at - c.data());
    };
    (look(columns), ...);
    return slot;
}

int slotOf(const model::BoxTable& t, std::uint32_t w) {
    return slotOfWord(w, t, t.kind, t.x1, t.y1, t.x2, t.y2, t.time, t.auxX, t.auxY, t.speed, t.tag);
}
int slotOf(const model::PointTable& t, std::uint32_t w) {
    return slotOfWord(w, t, t.kind, t.x, t.y, t.radius, t.jForce);
}

struct Slots {
    int lowest = INT_MAX, count = 0;
};

template <class Table>
Slots slotsChanged(const Table& t, const std::vector<ValueChange>& changes) {
    std::bitset<model::maxBoxes + model::maxPoints + 1> seen;
    Slots s;
    for (const ValueChange& c : changes) {
        const int slot = slotOf(t, c.word);
        if (slot < 0 || seen[static_cast<std::size_t>(slot)]) continue;
        seen.set(static_cast<std::size_t>(slot));
        ++s.count;
        if (slot < s.lowest) s.lowest = slot;
    }
    return s;
}

// What a visit to the property editor did to one table; empty when nothing.
std::string tableWords(std::string_view object, float countBefore, float countAfter, Slots changed) {
    const std::string name(object);
    const float dropped = countBefore - countAfter;
    if (dropped == 1) return name + " " + std::to_string(changed.lowest) + " deleted";
    if (dropped > 1) return numberOf(dropped) + " " + name + (name == "box" ? "es" : "s") + " deleted";
    if (changed.count == 0) return "";
    if (changed.count == 1) return name + " " + std::to_string(changed.lowest) + " changed";
    return name + (name == "box" ? "es" : "s") + " changed";
}

std::string propertyWords(const EditorSettings& before, const EditorSettings& after,
                          const std::vector<ValueChange>& boxChanges, const std::vector<ValueChange>& pointChanges) {
    const std::string boxes = tableWords("box", before.boxCount, after.boxCount, slotsChanged(model::boxes, boxChanges));
    const std::string points =
        tableWords("point", before.pointCount, after.pointCount, slotsChanged(model::points, pointChanges));
    if (!boxes.empty() && !points.empty()) return boxes + ", " + points;
    if (boxes.empty() && points.empty()) return "property editor visit";
    return boxes + points;
}

bool isOneOf(const std::string& key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys)
        if (key == k) return true;
    return false;
}

}  // namespace

std::string stepWords(const std::string& key, const EditorSettings& before, const EditorSettings& after,
                      const std::vector<ValueChange>& boxChanges, const std::vector<ValueChange>& pointChanges) {
    if (isOneOf(key, {"r", "l", "p", "d"})) {
        const std::string box = "box " + numberOf(after.boxCount);
        if (after.clickPhase == 1) return box + ": first corner";
        if (after.clickPhase == 2) return box + ": second corner";
        return box + " placed";
    }
    if (isOneOf(key, {"c", "0", platform::key::sharpS, "j"})) return "point " + numberOf(after.pointCount) + " placed";
    if (key == "R") return after.fillMode == 1 ? "new boxes filled" : "new boxes as outlines";
    if (key == "n") return "new level";
    if (key == "o") return levelName(after.levelNum) + " opened";
    if (key == "s") return "saved as " + levelName(after.levelNum);
    if (key == platform::key::enter) return "pixel plotted";
    if (key == "#") return "level drawn again";
    if (key == "e") return propertyWords(before, after, boxChanges, pointChanges);
    return "change";
}

}  // namespace core
