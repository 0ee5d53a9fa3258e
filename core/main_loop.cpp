/*
 * Runs the editor one key at a time: wait for a key, run the first action bound to it, then finish
 * the pass as the action's PassEnd says. Arrow actions only set moveDX and moveDY; endOfPass does
 * the moving and draws the cursor into the page itself, with editor.underCursor holding the pixel
 * it hides. Tools that draw at the cursor therefore have to update underCursor too.
 */
#include "core/main_loop.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/activity.h"
#include "core/box_tools.h"
#include "core/main_keys.h"
#include "model/model.h"
#include "core/point_tools.h"
#include "core/undo_history.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "propedit/edit_properties.h"
#include "render/shapes.h"

namespace core {

using namespace model;

namespace {

using Action = PassEnd (*)(const std::string& key);

// The four moves differ in sign and axis alone: with a cursorStep of 8, up sets moveDY to -8, as
// rows count downwards.
PassEnd moveLeft(const std::string&) { editor.moveDX = -editor.cursorStep; editor.moveDY = 0; return PassEnd::cursorOnly; }
PassEnd moveRight(const std::string&) { editor.moveDX = editor.cursorStep; editor.moveDY = 0; return PassEnd::cursorOnly; }
PassEnd moveDown(const std::string&) { editor.moveDX = 0; editor.moveDY = editor.cursorStep; return PassEnd::cursorOnly; }
PassEnd moveUp(const std::string&) { editor.moveDX = 0; editor.moveDY = -editor.cursorStep; return PassEnd::cursorOnly; }
PassEnd redraw(const std::string&) { render::drawLevel(); return PassEnd::endOfPass; }
PassEnd fill(const std::string&) { toggleFillMode(); return PassEnd::endOfPass; }
PassEnd boxTool(const std::string& key) { pressBoxTool(key); return PassEnd::endOfPass; }
PassEnd pointTool(const std::string& key) { placePoint(key); return PassEnd::endOfPass; }
PassEnd properties(const std::string&) {
    // Held until the function is left, so every key the property editor reads is taken in its
    // name.
    const TakingKeys taking(KeyTaker::propertyEditor);
    propedit::editProperties();
    return PassEnd::endOfPass;
}
PassEnd quit(const std::string&) { return PassEnd::endProgram; }
PassEnd undo(const std::string&) {
    if (!undoStep()) passNotice = "nothing to undo";
    return PassEnd::restored;
}
PassEnd redo(const std::string&) {
    if (!redoStep()) passNotice = "nothing to redo";
    return PassEnd::restored;
}

struct Binding {
    std::string key;
    Action action;
};

// Compared in this order, exactly; the first equal key acts.
const std::array<Binding, 24> dispatch{{
    {platform::key::left, moveLeft},
    {platform::key::right, moveRight},
    {platform::key::down, moveDown},
    {platform::key::up, moveUp},
    {"#", redraw},
    {"n", newLevel},
    {"R", fill},
    {"r", boxTool},
    {"l", boxTool},
    {"p", boxTool},
    {"d", boxTool},
    {"c", pointTool},
    {"0", pointTool},
    {platform::key::sharpS, pointTool},
    {"j", pointTool},
    {"+", nextColour},
    {"-", prevColour},
    {"e", properties},
    {platform::key::enter, plotPixel},
    {"o", openLevelKey},
    {"s", saveLevel},
    {platform::key::escape, quit},
    {platform::key::undo, undo},
    {platform::key::redo, redo},
}};

void showStatus() {
    platform::locate(statusRow, statusColumn);
    platform::printText("L", false);
    platform::printNumber(level.boxCount, false);
    platform::printText("I", false);
    platform::printNumber(level.pointCount, true);
}

// The order matters. The hidden pixel is put back before the next one is read; otherwise a pass
// without movement would read the cursor's own colour as the page's. Moving right by 8 from x 100
// restores 100, reads 108 and draws the cursor at 108. The counts are printed first, so that a
// cursor arriving on them picks up their new pixels.
void endOfPass(const std::string& key) {
    // The keyless pass after a start or a load skips this: underCursor may belong to the page
    // before and must not be written onto the new one.
    if (!key.empty()) {
        showStatus();
        platform::setPixel(editor.cursorX, editor.cursorY, editor.underCursor);
        editor.underCursor = static_cast<float>(platform::getPixel(editor.cursorX + editor.moveDX, editor.cursorY + editor.moveDY));
    }
    editor.cursorX = editor.cursorX + editor.moveDX;
    editor.cursorY = editor.cursorY + editor.moveDY;
    // On a pixel of the drawing colour the cursor is drawn in 0, or it could not be seen.
    platform::setPixel(editor.cursorX, editor.cursorY, editor.underCursor == editor.drawColor ? 0.0f : editor.drawColor);
}

#ifdef VEXO_CHECKS
// A key that says it changed only the cursor and the drawing colour is held
// to it in the checking builds: anything else it changed would be no step.
void checkCursorOnly(const model::Level& levelBefore, model::Editor editorBefore) {
    // The copy takes over the three fields that may change, so the rest can be compared as a
    // whole.
    editorBefore.moveDX = editor.moveDX;
    editorBefore.moveDY = editor.moveDY;
    editorBefore.drawColor = editor.drawColor;
    if (!sameLevel(levelBefore, level) || !(editorBefore == editor)) {
        std::fprintf(stderr, "a key that changes only the cursor changed more\n");
        std::abort();
    }
}
#endif

}  // namespace

void mainLoop() {
    bool fresh = true;  // the first pass after editing starts runs with no key
    bool cursorOnly = false;  // the last pass was a key that changed only cursor and colour
    for (;;) {
        std::string key;
        if (!fresh) {
            // Set anew before each read, because a level number question clears the wait work when
            // it ends.
            platform::setWaitWork(cursorOnly ? noteCursorWait : noteWait);
            key = platform::readKey();
            notePassKey(key);
        }
        const bool keyed = !fresh;
        fresh = false;
        // Without this a key that is no arrow would repeat the last move.
        editor.moveDX = 0;
        editor.moveDY = 0;
        PassEnd end = PassEnd::cursorOnly;  // a key without action
        for (const Binding& b : dispatch) {
            if (b.key == key) {
#ifdef VEXO_CHECKS
                const Level levelBefore = level;
                const Editor editorBefore = editor;
                end = b.action(key);
                if (end == PassEnd::cursorOnly) checkCursorOnly(levelBefore, editorBefore);
#else
                end = b.action(key);
#endif
                break;
            }
        }
        // The keyless pass ends as cursorOnly as well, but it follows a start or a load and so
        // must not count as a mere cursor move.
        cursorOnly = keyed && end == PassEnd::cursorOnly;
        if (!cursorOnly) ++passesBeyondTheCursor;
        if (end == PassEnd::endProgram) return;
        // The state put back is that of a wait, with its moveDX and moveDY still set; endOfPass
        // would apply that move a second time.
        if (end == PassEnd::restored) continue;
        if (end == PassEnd::leavePass) {
            // The page may have been replaced, so the next pass draws the cursor on it before any
            // key is awaited.
            fresh = true;
            continue;
        }
        endOfPass(key);
    }
}

}  // namespace core
