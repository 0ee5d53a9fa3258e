/*
 * Turns one step of the undo history into a short phrase, chosen by the step's key. Most phrases
 * read only the state after the step, its counts, click phase or level number. A visit to the
 * property editor is told by comparing both levels, table by table, since its key alone does not
 * say what changed.
 */
#include "core/step_words.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "model/model.h"
#include "platform/keyboard.h"

namespace core {

namespace {

// The negated test also catches NaN, which fails every comparison; the bound keeps the rounded
// value within a 32-bit long.
std::string numberOf(float n) {
    if (!(std::fabs(n) < 1e9f)) return "?";
    return std::to_string(static_cast<long>(std::lround(n)));
}

std::string levelName(const std::string& levelNum) {
    return levelNum.empty() ? "level.dat" : "level " + levelNum;
}

// With no differing slot, lowest stays INT_MAX, so check count before using it.
struct Slots {
    int lowest = INT_MAX, count = 0;
};

template <class Table>
Slots slotsChanged(const Table& a, const Table& b) {
    Slots s;
    for (int i = 0; i <= model::maxBoxes; ++i) {
        if (!model::slotDiffers(a, b, i)) continue;
        ++s.count;
        if (i < s.lowest) s.lowest = i;
    }
    return s;
}

// What a visit to the property editor did to one table; empty when nothing.
std::string tableWords(std::string_view object, float countBefore, float countAfter, Slots changed) {
    // A fall in the count is tested before the slots, so a deletion is not reported as a change: a
    // count going from 12 to 11 with slots 5 to 12 differing gives "box 5 deleted".
    const std::string name(object);
    const float dropped = countBefore - countAfter;
    if (dropped == 1) return name + " " + std::to_string(changed.lowest) + " deleted";
    if (dropped > 1) return numberOf(dropped) + " " + name + (name == "box" ? "es" : "s") + " deleted";
    if (changed.count == 0) return "";
    if (changed.count == 1) return name + " " + std::to_string(changed.lowest) + " changed";
    return name + (name == "box" ? "es" : "s") + " changed";
}

std::string propertyWords(const model::Level& before, const model::Level& after) {
    const std::string boxes = tableWords("box", before.boxCount, after.boxCount, slotsChanged(before.boxes, after.boxes));
    const std::string points =
        tableWords("point", before.pointCount, after.pointCount, slotsChanged(before.points, after.points));
    if (!boxes.empty() && !points.empty()) return boxes + ", " + points;
    if (boxes.empty() && points.empty()) return "property editor visit";
    // Just one of the two is non-empty here, so joining them yields that one.
    return boxes + points;
}

bool isOneOf(const std::string& key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys)
        if (key == k) return true;
    return false;
}

}  // namespace

std::string stepWords(const std::string& key, const model::Level& before, const model::Level& after,
                      const model::Editor& editorAfter) {
    if (isOneOf(key, {"r", "l", "p", "d"})) {
        const std::string box = "box " + numberOf(after.boxCount);
        // The phase is the one after the pass; any value but 1 or 2 counts as placed.
        if (editorAfter.clickPhase == 1) return box + ": first corner";
        if (editorAfter.clickPhase == 2) return box + ": second corner";
        return box + " placed";
    }
    if (isOneOf(key, {"c", "0", platform::key::sharpS, "j"})) return "point " + numberOf(after.pointCount) + " placed";
    if (key == "R") return editorAfter.fillMode == 1 ? "new boxes filled" : "new boxes as outlines";
    if (key == "n") return "new level";
    if (key == "o") return levelName(editorAfter.levelNum) + " opened";
    if (key == "s") return "saved as " + levelName(editorAfter.levelNum);
    if (key == platform::key::enter) return "pixel plotted";
    if (key == "#") return "level drawn again";
    if (key == "e") return propertyWords(before, after);
    // A key without words of its own still gets a non-empty phrase.
    return "change";
}

}  // namespace core
