#pragma once
// The editor's values that Undo puts back beside the page and the tables.
#include <string>

namespace core {

struct EditorSettings {
    // A change of these five makes a key a step.
    float boxCount, pointCount, extraHeader, fillMode, clickPhase;
    float cursorX, cursorY, cursorStep, drawColor, underCursor, moveDX, moveDY, loadingConfig, loadingLevel;
    std::string levelNum;  // a change of it makes a step too
    int textRow, textCol, textColor;
};

EditorSettings settingsNow();
void restoreSettings(const EditorSettings& s);
// True when going from a to b changes what makes a step.
bool settingsMakeStep(const EditorSettings& a, const EditorSettings& b);

}  // namespace core
