/*
 * Copies the editor's loose values into one EditorSettings and back, and tells whether two such
 * copies differ in a way that counts as a step. All three functions walk the same table of ties,
 * so one list governs the floats; the level number and the page's text position and colour are
 * handled beside it.
 */
#include "core/editor_settings.h"

#include <array>
#include <bit>
#include <cstdint>

#include "model/model.h"
#include "platform/page.h"

namespace core {

namespace {

struct Tie {
    float EditorSettings::*kept;
    float* live;
    bool makesStep;
};

// A new float in EditorSettings needs a row here, or it is kept as 0 and not put back.
const std::array<Tie, 14> ties{{
    {&EditorSettings::boxCount, &model::boxCount, true},
    {&EditorSettings::pointCount, &model::pointCount, true},
    {&EditorSettings::extraHeader, &model::extraHeader, true},
    {&EditorSettings::fillMode, &model::fillMode, true},
    {&EditorSettings::clickPhase, &model::clickPhase, true},
    {&EditorSettings::cursorX, &model::cursorX, false},
    {&EditorSettings::cursorY, &model::cursorY, false},
    {&EditorSettings::cursorStep, &model::cursorStep, false},
    {&EditorSettings::drawColor, &model::drawColor, false},
    {&EditorSettings::underCursor, &model::underCursor, false},
    {&EditorSettings::moveDX, &model::moveDX, false},
    {&EditorSettings::moveDY, &model::moveDY, false},
    {&EditorSettings::loadingConfig, &model::loadingConfig, false},
    {&EditorSettings::loadingLevel, &model::loadingLevel, false},
}};

}  // namespace

EditorSettings settingsNow() {
    EditorSettings s{};
    for (const Tie& t : ties) s.*t.kept = *t.live;
    s.levelNum = model::levelNum;
    s.textRow = platform::page.textRow;
    s.textCol = platform::page.textCol;
    s.textColor = platform::page.textColor;
    return s;
}

void restoreSettings(const EditorSettings& s) {
    for (const Tie& t : ties) *t.live = s.*t.kept;
    model::levelNum = s.levelNum;
    platform::page.textRow = s.textRow;
    platform::page.textCol = s.textCol;
    platform::page.textColor = s.textColor;
}

// 0.0 and -0.0 are equal as floats but differ in their bits, so going from one to the other is a
// step; a moved cursor alone is not.
bool settingsMakeStep(const EditorSettings& a, const EditorSettings& b) {
    // By the bits, so that a value is back exactly as it was or it is a change.
    for (const Tie& t : ties)
        if (t.makesStep && std::bit_cast<std::uint32_t>(a.*t.kept) != std::bit_cast<std::uint32_t>(b.*t.kept)) return true;
    return a.levelNum != b.levelNum;
}

}  // namespace core
