#include "core/undo_history.h"

#include <bitset>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "core/editor_settings.h"
#include "core/state_diff.h"
#include "model/model.h"
#include "platform/page.h"

namespace core {

namespace {

using platform::pageHeight;
using platform::pageWidth;

using Rows = std::bitset<pageHeight>;

// Step k takes the editor from A, where it stood after step k - 1 (or at the
// first wait), to after its own pass. Before its key the editor stood at A
// plus what keys that made no step had changed since: cursor, colour, status
// line. Both are kept as differences from A.
struct Step {
    std::vector<PixelRun> pixels;           // A to after
    std::vector<ValueChange> boxes, points; // A to after
    std::vector<PixelRun> beforeKey;        // A to before the key
    Rows rows;                              // the rows that `pixels` touches
    EditorSettings atStart, atKey, atEnd;
};

struct EditorCopy {
    PagePixels pixels;
    model::BoxTable boxes;
    model::PointTable points;
    EditorSettings settings;
};

// Where the history stands: after the last step done, or before the first
// step undone. The live editor differs from it only by keys that made no
// step (or by what an Undo shows before its step), in driftRows and the
// settings; never in the tables.
EditorCopy place;
// The editor as it was when it last waited for a key.
EditorCopy lastWait;
Rows driftRows;
bool started = false;
std::deque<Step> done;     // the last is undone next
std::vector<Step> undone;  // the last is redone next

// The pass being looked at; kept so that a key allocates nothing.
std::vector<PixelRun> passPixels;
std::vector<ValueChange> passBoxes, passPoints;

void takeLive(EditorCopy& c) {
    c.pixels = platform::page.pixels;
    c.boxes = model::boxes;
    c.points = model::points;
    c.settings = settingsNow();
}

void markRows(const std::vector<PixelRun>& runs, Rows& rows) {
    for (const PixelRun& r : runs)
        for (std::uint32_t row = r.start / pageWidth; row <= (r.start + r.length - 1) / pageWidth; ++row) rows[row] = true;
}

void copyRows(PagePixels& to, const PagePixels& from, const Rows& rows) {
    for (std::size_t row = 0; row < pageHeight; ++row)
        if (rows[row]) std::memcpy(to.data() + row * pageWidth, from.data() + row * pageWidth, pageWidth);
}

// Live editor and lastWait back to the place.
void backToPlace() {
    copyRows(platform::page.pixels, place.pixels, driftRows);
    copyRows(lastWait.pixels, place.pixels, driftRows);
    driftRows.reset();
    restoreSettings(place.settings);
    lastWait.settings = place.settings;
}

// Step s applied to the place, the live editor and lastWait alike. The
// pixels go to the live page, and from there row by row to the copies:
// faster than the runs for a step that changed much of the page.
void moveAll(const Step& s, Side side) {
    applyRuns(platform::page.pixels, s.pixels, side);
    copyRows(place.pixels, platform::page.pixels, s.rows);
    copyRows(lastWait.pixels, platform::page.pixels, s.rows);
    for (model::BoxTable* t : {&place.boxes, &model::boxes, &lastWait.boxes}) applyChanges(*t, s.boxes, side);
    for (model::PointTable* t : {&place.points, &model::points, &lastWait.points}) applyChanges(*t, s.points, side);
    place.settings = side == Side::before ? s.atStart : s.atEnd;
    restoreSettings(place.settings);
    lastWait.settings = place.settings;
}

// The status line: text row 1 from column 68.
bool inStatusLine(std::size_t i) { return i < 8 * pageWidth && i % pageWidth >= 67 * 8; }

// The colour the pixel keeps once the cursor has left it.
int keptColour(const PagePixels& pixels, const EditorSettings& s, int i) {
    if (i == platform::pixelIndex(s.cursorX, s.cursorY)) return static_cast<int>(std::lround(s.underCursor));
    return pixels[static_cast<std::size_t>(i)];
}

// True when the pass changed the page other than by the status line and the
// drawing of the cursor.
bool pictureChanged(const EditorSettings& before, const EditorSettings& after) {
    const int cursors[2] = {platform::pixelIndex(before.cursorX, before.cursorY), platform::pixelIndex(after.cursorX, after.cursorY)};
    for (const PixelRun& r : passPixels)
        for (std::size_t i = r.start; i < r.start + r.length; ++i)
            if (!inStatusLine(i) && static_cast<int>(i) != cursors[0] && static_cast<int>(i) != cursors[1]) return true;
    for (int c : cursors)
        if (c >= 0 && !inStatusLine(static_cast<std::size_t>(c)) &&
            keptColour(lastWait.pixels, before, c) != keptColour(platform::page.pixels, after, c))
            return true;
    return false;
}

void pushStep(const EditorSettings& atKey, const EditorSettings& atEnd) {
    Step s;
    diffPixels(place.pixels, platform::page.pixels, s.pixels);
    diffPixels(place.pixels, lastWait.pixels, s.beforeKey);
    s.boxes = passBoxes;  // the tables never drift, so the pass changed them from the place
    s.points = passPoints;
    s.atStart = place.settings;
    s.atKey = atKey;
    s.atEnd = atEnd;
    markRows(s.pixels, s.rows);
    s.pixels.shrink_to_fit();
    s.beforeKey.shrink_to_fit();
    undone.clear();
    done.push_back(std::move(s));
    if (done.size() > keptSteps) done.pop_front();
}

std::size_t bytesOf(const Step& s) {
    return sizeof(Step) + (s.pixels.capacity() + s.beforeKey.capacity()) * sizeof(PixelRun) +
           (s.boxes.capacity() + s.points.capacity()) * sizeof(ValueChange) + s.atStart.levelNum.capacity() +
           s.atKey.levelNum.capacity() + s.atEnd.levelNum.capacity();
}

}  // namespace

void noteWait() {
    if (!started) {
        takeLive(lastWait);
        place = lastWait;
        started = true;
        return;
    }
    passPixels.clear();
    passBoxes.clear();
    passPoints.clear();
    diffPixels(lastWait.pixels, platform::page.pixels, passPixels);
    diffTable(lastWait.boxes, model::boxes, passBoxes);
    diffTable(lastWait.points, model::points, passPoints);
    EditorSettings now = settingsNow();
    const bool step = !passBoxes.empty() || !passPoints.empty() || settingsMakeStep(lastWait.settings, now) ||
                      pictureChanged(lastWait.settings, now);
    if (step) {
        pushStep(lastWait.settings, now);
        takeLive(place);
        driftRows.reset();
    } else {
        markRows(passPixels, driftRows);
    }
    applyRuns(lastWait.pixels, passPixels, Side::after);
    applyChanges(lastWait.boxes, passBoxes, Side::after);
    applyChanges(lastWait.points, passPoints, Side::after);
    lastWait.settings = std::move(now);
}

void noteCursorWait() {
    EditorSettings now = settingsNow();
    Rows rows;
    // The status line, also if it ran on into the second text row.
    for (std::size_t row = 0; row < 16; ++row) rows[row] = true;
    for (const EditorSettings* s : {&lastWait.settings, &now}) {
        const int i = platform::pixelIndex(s->cursorX, s->cursorY);
        if (i >= 0) rows[static_cast<std::size_t>(i / pageWidth)] = true;
    }
    copyRows(lastWait.pixels, platform::page.pixels, rows);
    driftRows |= rows;
    lastWait.settings = std::move(now);
}

bool undoStep() {
    if (done.empty()) return false;
    const Step& s = done.back();
    backToPlace();
    moveAll(s, Side::before);
    // Shown as it stood when the step's key came; the place stays before the step.
    applyRuns(platform::page.pixels, s.beforeKey, Side::after);
    applyRuns(lastWait.pixels, s.beforeKey, Side::after);
    markRows(s.beforeKey, driftRows);
    restoreSettings(s.atKey);
    lastWait.settings = s.atKey;
    undone.push_back(std::move(done.back()));
    done.pop_back();
    platform::forgetTextCells();
    return true;
}

bool redoStep() {
    if (undone.empty()) return false;
    backToPlace();
    moveAll(undone.back(), Side::after);
    done.push_back(std::move(undone.back()));
    undone.pop_back();
    platform::forgetTextCells();
    return true;
}

void clearHistory() {
    started = false;
    done.clear();
    undone.clear();
    driftRows.reset();
}

std::size_t historyBytes() {
    std::size_t bytes = sizeof place + sizeof lastWait + undone.capacity() * sizeof(Step);
    for (const Step& s : done) bytes += bytesOf(s);
    for (const Step& s : undone) bytes += bytesOf(s) - sizeof(Step);
    return bytes;
}

}  // namespace core
