/*
 * Places boxes by repeated key presses: the first takes a slot and one corner, the second sets the
 * other corner, draws and gives the kind, and for some tools a third adds a point and a value.
 * editor.clickPhase carries the placement from press to press, and the slot is worked out from
 * level.boxCount each time. The tool is looked up afresh at each press, so the key of the second
 * press, not the first, settles the kind.
 */
#include "core/box_tools.h"

#include <array>
#include <string_view>

#include "core/activity.h"
#include "model/model.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace core {

using namespace model;

namespace {

struct BoxTool {
    std::string_view key;
    float kind;
    int presses;      // 3: the box waits for its extra point
    float time;
    bool penColour;   // drawn in drawColor instead of the kind colour
    // Null for the two-press tools, whose third press returns before the call.
    void (*storeExtra)(int box, float value);  // at the third press
    float extra;
};

// The column is a template argument so that each instance is a plain function the table can point
// to.
template <auto column>
void storeIn(int box, float value) { put(level.boxes.*column, box, value); }

const std::array<BoxTool, 4> boxTools{{
    {"r", 1, 2, 0, true, nullptr, 0},
    {"l", 2, 2, 0, false, nullptr, 0},
    {"p", 3, 3, 3, false, storeIn<&BoxTable::speed>, 100},
    {"d", 5, 3, 400, false, storeIn<&BoxTable::tag>, 1},
}};

const BoxTool* toolOf(const std::string& key) {
    for (const BoxTool& t : boxTools)
        if (t.key == key) return &t;
    return nullptr;
}

float colourOf(const BoxTool& t) {
    return t.penColour ? editor.drawColor : render::lookOf(model::Table::boxes, t.kind).value().colour;
}

void firstCorner(int box) {
    put(level.boxes.x1, box, editor.cursorX);
    put(level.boxes.y1, box, editor.cursorY);
}

void secondCorner(const BoxTool& t, int box) {
    put(level.boxes.x2, box, editor.cursorX);
    put(level.boxes.y2, box, editor.cursorY);
    // A three-press tool leaves the phase at 2, so the next press of any box key counts as the
    // third.
    if (t.presses == 2) editor.clickPhase = 0;
    const float colour = colourOf(t);
    auto draw = editor.fillMode == 1 ? platform::fillBox : platform::drawBox;
    draw(get(level.boxes.x1, box), get(level.boxes.y1, box), get(level.boxes.x2, box), get(level.boxes.y2, box), colour);
    put(level.boxes.time, box, t.time);
    // The cursor stands on this corner, and the end of the pass writes underCursor back there: the
    // old value would punch a hole in the new box.
    editor.underCursor = colour;
    put(level.boxes.kind, box, t.kind);
}

// A two-press tool here ends the waiting placement as it stands, so that the
// counter can never climb past 3.
void thirdPress(const BoxTool& t, int box) {
    editor.clickPhase = 0;
    if (t.presses != 3) return;
    put(level.boxes.auxX, box, editor.cursorX);
    put(level.boxes.auxY, box, editor.cursorY);
    editor.underCursor = colourOf(t);
    t.storeExtra(box, t.extra);
}

}  // namespace

void toggleFillMode() {
    editor.fillMode = editor.fillMode + 1;
    // From 1 the sum is 2 and wraps to 0, so the key alternates between outline and filled.
    if (editor.fillMode == 2) editor.fillMode = 0;
}

std::string boxToolKey(float kind) {
    for (const BoxTool& t : boxTools)
        if (t.kind == kind) return std::string(t.key);
    return "";
}

std::optional<float> boxToolColour(const std::string& key) {
    const BoxTool* tool = toolOf(key);
    if (!tool) return std::nullopt;
    return colourOf(*tool);
}

void pressBoxTool(const std::string& key) {
    const BoxTool* tool = toolOf(key);
    if (!tool) return;
    // A new box that has no slot is refused before anything changes.
    if (editor.clickPhase == 0 && level.boxCount + 1 > maxBoxes) return;
    editor.clickPhase = editor.clickPhase + 1;
    if (editor.clickPhase == 1) {
        level.boxCount = level.boxCount + 1;
        editor.boxStartedWith = key;
        firstCorner(slotOf(level.boxCount));
    } else if (editor.clickPhase == 2) {
        secondCorner(*tool, slotOf(level.boxCount));
    } else if (editor.clickPhase == 3) {
        thirdPress(*tool, slotOf(level.boxCount));
    }
}

}  // namespace core
