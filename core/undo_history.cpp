#include "core/undo_history.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/activity.h"
#include "core/main_loop.h"
#include "core/recovery.h"
#include "core/state_diff.h"
#include "core/step_words.h"
#include "model/model.h"
#include "platform/page.h"

namespace core {

namespace {

using platform::pageHeight;
using platform::pageWidth;

// Step k takes the editor from A, where it stood after step k - 1 (or at the
// first wait), to after its own pass. Before its key the editor stood at A
// plus what keys that made no step had changed since: cursor, colour, status
// line. Both are kept as differences from A.
// What Undo puts back beside the page and the level: the editor and where
// text goes on.
struct Settings {
    model::Editor editor;
    int textRow, textCol, textColor;
};

// Into s as it stands, so that its texts keep their memory from key to key.
void takeSettings(Settings& s) {
    const platform::Page& p = platform::page;
    s.editor = model::editor;
    s.textRow = p.textRow;
    s.textCol = p.textCol;
    s.textColor = p.textColor;
}

void restoreSettings(const Settings& s) {
    model::editor = s.editor;
    platform::page.textRow = s.textRow;
    platform::page.textCol = s.textCol;
    platform::page.textColor = s.textColor;
}

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Beside the level, these make a key a step; by the bits, so that a value is
// back exactly as it was or it is a change.
bool settingsMakeStep(const Settings& a, const Settings& b) {
    return !sameBits(a.editor.fillMode, b.editor.fillMode) || !sameBits(a.editor.clickPhase, b.editor.clickPhase) ||
           a.editor.levelNum != b.editor.levelNum;
}

// Rows that change much are kept whole, each content once, shared by every
// step that holds it, with the number of places that do: a page that comes
// back (a level opened again, "n" after "o") costs nothing more.
using Row = std::array<std::uint8_t, pageWidth>;
using RowPool = std::map<Row, std::size_t>;
RowPool rowPool;
// What a row of the pool takes, its node in the map included.
constexpr std::size_t pooledRowBytes = sizeof(RowPool::value_type) + 4 * sizeof(void*);
// A row with more runs than this is kept whole: its runs would take more
// than the row itself.
constexpr std::size_t runsKeptAsRuns = pageWidth / sizeof(PixelRun);

struct RowSwap {
    RowPool::iterator before, after;
    int row;
};

// Packed steps lie one after the other in chunks, in the order the steps
// come, and a chunk goes with the last step in it. Steps go oldest first,
// so steps of every size leave no holes between them in the heap.
struct Chunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0, used = 0;
};
constexpr std::size_t chunkBytes = std::size_t{64} << 10;
std::shared_ptr<Chunk> openChunk;  // where the next step's bytes go

struct Block {
    std::shared_ptr<Chunk> chunk;
    std::uint32_t at = 0, size = 0;
};

Block keepPacked(const Packed& packed) {
    if (packed.empty()) return {};
    std::shared_ptr<Chunk> chunk;
    // A large step has a chunk of its own, so that little of one is left unused.
    if (packed.size() > chunkBytes / 4) {
        chunk = std::make_shared<Chunk>(Chunk{std::make_unique_for_overwrite<std::uint8_t[]>(packed.size()), packed.size(), 0});
    } else {
        if (!openChunk || openChunk->size - openChunk->used < packed.size())
            openChunk = std::make_shared<Chunk>(Chunk{std::make_unique_for_overwrite<std::uint8_t[]>(chunkBytes), chunkBytes, 0});
        chunk = openChunk;
    }
    const std::size_t at = chunk->used;
    std::memcpy(chunk->bytes.get() + at, packed.data(), packed.size());
    chunk->used += packed.size();
    return {std::move(chunk), static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(packed.size())};
}

// A step's runs and changes are packed into one block: the pixels from A to
// after, then those from A to before the key, then the level's values from
// A to after. The settings at A are those after the step before, or
// `firstStart` for the oldest step kept.
struct Step {
    Block packed;
    std::uint32_t keyAt = 0, levelAt = 0;  // where the key's runs and the level's changes begin
    std::vector<RowSwap> wholeRows;        // A to after, beside the runs
    Rows rows{};                           // the rows that the runs and `wholeRows` touch
    Settings atKey, atEnd;
    std::string key;  // the key of its pass, which with the levels says the step in words
    // The recovery copy its pass set aside ("n", "o"), by path; left out of
    // bytesOf, since Redo renames it.
    std::string setAside;
};

const std::uint8_t* pixelsOf(const Step& s) { return s.packed.chunk ? s.packed.chunk->bytes.get() + s.packed.at : nullptr; }
const std::uint8_t* keyPixelsOf(const Step& s) { return pixelsOf(s) + s.keyAt; }
const std::uint8_t* levelOf(const Step& s) { return pixelsOf(s) + s.levelAt; }
const std::uint8_t* endOf(const Step& s) { return pixelsOf(s) + s.packed.size; }

struct EditorCopy {
    PagePixels pixels;
    Settings settings;
};

// Where the history stands: after the last step done, or before the first
// step undone. The live editor differs from it only by keys that made no
// step (or by what an Undo shows before its step), in driftRows and the
// settings; never in the level. Outside driftRows its pixels are those of
// lastWait: only its rows in driftRows are written here, and the rest of its
// page, never touched, takes no memory.
EditorCopy place;
// The editor as it was when it last waited for a key. Undo and Redo write
// the same pixels to it as to the page.
EditorCopy lastWait;
// The level at the place, which is also the level at the last wait: a pass
// that changes the level is a step.
model::Level placeLevel;
Rows driftRows;
bool started = false;
std::deque<Step> done;     // the last is undone next
Settings firstStart;       // where the oldest step in done starts
std::vector<Step> undone;  // the last is redone next
std::size_t stepBytes = 0;     // what the steps in done and undone take, beside the pool
bool droppedForMemory = false;  // the budget has taken steps that the count would keep

// The pass being looked at, and the step being made of it; kept so that a
// key allocates nothing.
std::vector<PixelRun> passPixels;
std::vector<ValueChange> passLevel;
std::vector<PixelRun> stepPixels, stepKeyPixels;
Packed packing;
Settings passEnd;

// Scratch that a step of the whole page grew goes back: kept, it would stay
// for the rest of the run.
template <class V>
void giveBackLarge(V& scratch) {
    if (scratch.capacity() * sizeof(typename V::value_type) > chunkBytes) V().swap(scratch);
}

void markRows(const std::vector<PixelRun>& runs, Rows& rows) {
    for (const PixelRun& r : runs)
        platform::addRows(rows, static_cast<int>(r.start / pageWidth), static_cast<int>((r.start + r.length - 1) / pageWidth));
}

void copyRows(PagePixels& to, const PagePixels& from, const Rows& rows) {
    platform::forEachRowRun(rows, [&](int first, int end) {
        std::memcpy(to.data() + first * pageWidth, from.data() + first * pageWidth, static_cast<std::size_t>((end - first) * pageWidth));
    });
}

RowPool::iterator keepRow(const PagePixels& pixels, int y) {
    Row row;
    std::memcpy(row.data(), pixels.data() + y * pageWidth, pageWidth);
    const auto it = rowPool.try_emplace(row, 0).first;
    ++it->second;
    return it;
}

void releaseRow(RowPool::iterator it) {
    if (--it->second == 0) rowPool.erase(it);
}

// The step's pixels, runs and whole rows, applied to a copy of the page.
void applyStep(PagePixels& pixels, const Step& s, Side side) {
    applyPackedRuns(pixels, pixelsOf(s), keyPixelsOf(s), side);
    for (const RowSwap& w : s.wholeRows)
        std::memcpy(pixels.data() + w.row * pageWidth, (side == Side::before ? w.before : w.after)->first.data(), pageWidth);
}

void takeLive(EditorCopy& c) {
    c.pixels = platform::page.pixels;
    takeSettings(c.settings);
}

// The rows written since the last look, which only these can have changed
// from lastWait; the look clears them.
Rows takeWrittenRows() {
    const Rows rows = platform::page.rowsWritten;
    platform::page.rowsWritten = {};
    return rows;
}

// The pixels that hold the place's row y.
const PagePixels& placePixelsAt(int y) { return platform::hasRow(driftRows, y) ? place.pixels : lastWait.pixels; }

// Rows that lastWait is about to leave while the place stays: the place's
// pixels there, still lastWait's, are kept first.
void driftIn(const Rows& rows) {
    Rows fresh;
    for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i] = rows[i] & ~driftRows[i];
    copyRows(place.pixels, lastWait.pixels, fresh);
    platform::addRows(driftRows, fresh);
}

#ifdef VEXO_CHECKS
// The place's pixels kept whole, as they were before only its drift rows
// were kept: what the place must read as everywhere.
PagePixels wholePlace;

void checkPlace() {
    for (int y = 0; y < pageHeight; ++y) {
        const std::size_t at = static_cast<std::size_t>(y * pageWidth);
        if (std::memcmp(&placePixelsAt(y)[at], &wholePlace[at], pageWidth) != 0) {
            std::fprintf(stderr, "the history's place differs from its whole copy in row %d\n", y);
            std::abort();
        }
    }
}
#endif

// Live editor and lastWait back to the place.
void backToPlace() {
    platform::copyRowsToPage(place.pixels, driftRows);
    copyRows(lastWait.pixels, place.pixels, driftRows);
    driftRows = {};
    restoreSettings(place.settings);
    lastWait.settings = place.settings;
}

// Where the last step in done starts.
const Settings& startOfLast() { return done.size() == 1 ? firstStart : done[done.size() - 2].atEnd; }

// Step s applied to the place, the live editor and lastWait alike, right
// after backToPlace: without drift the place's pixels are lastWait's. They
// go there, and from there row by row to the page: faster than the runs for
// a step that changed much of the page. The settings go to `settings`, those
// on that side of s.
void moveAll(const Step& s, Side side, const Settings& settings) {
    applyStep(lastWait.pixels, s, side);
#ifdef VEXO_CHECKS
    applyStep(wholePlace, s, side);
#endif
    platform::copyRowsToPage(lastWait.pixels, s.rows);
    for (model::Level* l : {&placeLevel, &model::level}) applyPackedChanges(*l, levelOf(s), endOf(s), side);
    place.settings = settings;
    restoreSettings(place.settings);
    lastWait.settings = place.settings;
}

bool inStatusLine(std::size_t i) {
    using platform::cellSize;
    const std::size_t y = i / pageWidth, x = i % pageWidth;
    return y / cellSize == statusRow - 1 && x >= (statusColumn - 1) * cellSize;
}

// The colour the pixel keeps once the cursor has left it.
int keptColour(const PagePixels& pixels, const Settings& s, int i) {
    if (i == platform::pixelIndex(s.editor.cursorX, s.editor.cursorY)) return static_cast<int>(std::lround(s.editor.underCursor));
    return pixels[static_cast<std::size_t>(i)];
}

// True when the pass changed the page other than by the status line and the
// drawing of the cursor.
bool pictureChanged(const Settings& before, const Settings& after) {
    const int cursors[2] = {platform::pixelIndex(before.editor.cursorX, before.editor.cursorY),
                            platform::pixelIndex(after.editor.cursorX, after.editor.cursorY)};
    for (const PixelRun& r : passPixels)
        for (std::size_t i = r.start; i < r.start + r.length; ++i)
            if (!inStatusLine(i) && static_cast<int>(i) != cursors[0] && static_cast<int>(i) != cursors[1]) return true;
    for (int c : cursors)
        if (c >= 0 && !inStatusLine(static_cast<std::size_t>(c)) &&
            keptColour(lastWait.pixels, before, c) != keptColour(platform::page.pixels, after, c))
            return true;
    return false;
}

// A text's heap memory; short ones live inside the string.
std::size_t heapBytes(const std::string& t) { return t.capacity() > std::string().capacity() ? t.capacity() + 1 : 0; }

std::size_t textBytes(const Settings& s) {
    return heapBytes(s.editor.levelNum) + heapBytes(s.editor.installPath) + heapBytes(s.editor.boxStartedWith);
}

std::size_t bytesOf(const Step& s) {
    return sizeof(Step) + s.packed.size + s.wholeRows.capacity() * sizeof(RowSwap) + textBytes(s.atKey) +
           textBytes(s.atEnd) + heapBytes(s.key);
}

std::size_t keptBytes() { return stepBytes + rowPool.size() * pooledRowBytes; }

void forget(Step& s) {
    for (const RowSwap& w : s.wholeRows) {
        releaseRow(w.before);
        releaseRow(w.after);
    }
    stepBytes -= bytesOf(s);
}

void forgetUndone() {
    for (Step& s : undone) forget(s);
    undone.clear();
}

void dropOldest() {
    forget(done.front());
    firstStart = std::move(done.front().atEnd);
    done.pop_front();
}

// Runs in order, and the first of them that may reach the rows still to come.
struct RunsAt {
    const std::vector<PixelRun>& runs;
    std::size_t next = 0;
};

// The part in row y of each of the runs that reach it, appended to out.
void runsInRow(RunsAt& in, int y, std::vector<PixelRun>& out) {
    const auto rowStart = static_cast<std::uint32_t>(y * pageWidth), rowEnd = rowStart + pageWidth;
    while (in.next < in.runs.size() && in.runs[in.next].start + in.runs[in.next].length <= rowStart) ++in.next;
    for (std::size_t k = in.next; k < in.runs.size() && in.runs[k].start < rowEnd; ++k) {
        const PixelRun& r = in.runs[k];
        const std::uint32_t from = std::max(r.start, rowStart), to = std::min(r.start + r.length, rowEnd);
        out.push_back({from, to - from, r.before, r.after});
    }
}

// From the place to the page in the rows `changed`: runs, or whole rows
// where they change much. Outside the drift the place's rows are lastWait's,
// so there the pass's runs, cut at the rows' ends, are those runs; in drift
// rows the pass did not write the page's rows are lastWait's, and the runs
// are those to before the key, in stepKeyPixels.
void diffFromPlace(const Rows& changed, const Rows& written, Step& s) {
    RunsAt pass{passPixels}, key{stepKeyPixels};
    platform::forEachRowRun(changed, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::size_t had = stepPixels.size();
            if (!platform::hasRow(driftRows, y)) runsInRow(pass, y, stepPixels);
            else if (!platform::hasRow(written, y)) runsInRow(key, y, stepPixels);
            else diffRows(place.pixels, platform::page.pixels, y, y + 1, stepPixels);
            if (stepPixels.size() - had <= runsKeptAsRuns) continue;
            stepPixels.resize(had);
            const PagePixels& from = placePixelsAt(y);
            s.wholeRows.push_back({keepRow(from, y), keepRow(platform::page.pixels, y), y});
            platform::addRows(s.rows, y, y);
        }
    });
}

#ifdef VEXO_CHECKS
// The runs and whole rows of s are those of a look at each row the pass changed.
void checkStepPixels(const Rows& changed, const Step& s) {
    std::vector<PixelRun> runs;
    std::vector<int> whole;
    platform::forEachRowRun(changed, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::vector<PixelRun> row;
            diffRows(placePixelsAt(y), platform::page.pixels, y, y + 1, row);
            if (row.size() > runsKeptAsRuns) whole.push_back(y);
            else runs.insert(runs.end(), row.begin(), row.end());
        }
    });
    bool same = runs.size() == stepPixels.size() && whole.size() == s.wholeRows.size();
    for (std::size_t k = 0; same && k < runs.size(); ++k)
        same = runs[k].start == stepPixels[k].start && runs[k].length == stepPixels[k].length &&
               runs[k].before == stepPixels[k].before && runs[k].after == stepPixels[k].after;
    for (std::size_t k = 0; same && k < whole.size(); ++k) same = whole[k] == s.wholeRows[k].row;
    if (!same) {
        std::fprintf(stderr, "a step's pixels differ from a look at its rows\n");
        std::abort();
    }
}
#endif

// `changed`: the rows in which the page may differ from the place; `written`:
// those the pass wrote.
void pushStep(const Settings& atKey, const Settings& atEnd, const Rows& changed, const Rows& written) {
    forgetUndone();
    if (done.empty()) firstStart = place.settings;
    Step s;
    stepPixels.clear();
    stepKeyPixels.clear();
    diffPixels(place.pixels, lastWait.pixels, driftRows, stepKeyPixels);
    diffFromPlace(changed, written, s);
#ifdef VEXO_CHECKS
    checkStepPixels(changed, s);
#endif
    markRows(stepPixels, s.rows);
    packing.clear();
    packRuns(stepPixels, packing);
    s.keyAt = static_cast<std::uint32_t>(packing.size());
    packRuns(stepKeyPixels, packing);
    s.levelAt = static_cast<std::uint32_t>(packing.size());
    packChanges(passLevel, packing);  // the level never drifts, so the pass changed it from the place
    s.packed = keepPacked(packing);
    s.atKey = atKey;
    s.atEnd = atEnd;
    s.key = passKey;
    s.wholeRows.shrink_to_fit();
    stepBytes += bytesOf(s);
    done.push_back(std::move(s));
    if (done.size() > keptSteps) dropOldest();
    while (keptBytes() > historyBudget && done.size() > 1) {
        dropOldest();
        droppedForMemory = true;
    }
    if (done.size() == keptSteps) droppedForMemory = false;
}

// A row that no operation marked must hold what it held at the last look:
// a writer that forgot its mark would show wrong pixels after an Undo.
void checkUnmarkedRows() {
#ifdef VEXO_CHECKS
    for (int y = 0; y < pageHeight; ++y) {
        if (platform::hasRow(platform::page.rowsWritten, y)) continue;
        const std::size_t at = static_cast<std::size_t>(y * pageWidth);
        if (std::memcmp(&platform::page.pixels[at], &lastWait.pixels[at], pageWidth) != 0) {
            std::fprintf(stderr, "page row %d changed without being marked as written\n", y);
            std::abort();
        }
    }
#endif
}

}  // namespace

void noteWait() {
    if (started) checkUnmarkedRows();
    const Rows written = takeWrittenRows();
    std::string setAside = takeCopySetAside();
    if (!started) {
        takeLive(lastWait);
        placeLevel = model::level;
        place.settings = lastWait.settings;
#ifdef VEXO_CHECKS
        wholePlace = lastWait.pixels;
#endif
        started = true;
        return;
    }
    passPixels.clear();
    passLevel.clear();
    diffPixels(lastWait.pixels, platform::page.pixels, written, passPixels);
    diffLevel(placeLevel, model::level, passLevel);
    Settings& now = passEnd;
    takeSettings(now);
    const bool step = !passLevel.empty() || settingsMakeStep(lastWait.settings, now) ||
                      pictureChanged(lastWait.settings, now);
    if (step) {
        // Beyond the drift the page differs from the place where the pass changed it.
        Rows changed = driftRows;
        markRows(passPixels, changed);
        pushStep(lastWait.settings, now, changed, written);
        done.back().setAside = std::move(setAside);
        // The place moves on over the new step, to the live editor, whose
        // pixels lastWait takes below: no drift is left.
#ifdef VEXO_CHECKS
        applyStep(wholePlace, done.back(), Side::after);
#endif
        applyChanges(placeLevel, passLevel, Side::after);
        place.settings = now;
        driftRows = {};
    } else {
        Rows passRows{};
        markRows(passPixels, passRows);
        driftIn(passRows);
    }
    applyRuns(lastWait.pixels, passPixels, Side::after);
    lastWait.settings = now;
#ifdef VEXO_CHECKS
    checkPlace();
#endif
    giveBackLarge(passPixels);
    giveBackLarge(passLevel);
    giveBackLarge(stepPixels);
    giveBackLarge(stepKeyPixels);
    giveBackLarge(packing);
}

void noteCursorWait() {
    checkUnmarkedRows();
    const Rows written = takeWrittenRows();
    driftIn(written);
    copyRows(lastWait.pixels, platform::page.pixels, written);
    takeSettings(lastWait.settings);
#ifdef VEXO_CHECKS
    checkPlace();
#endif
}

// What remains to undo, said while the budget keeps fewer steps than the count would.
std::string leftToUndo() {
    if (!droppedForMemory) return "";
    return "; " + std::to_string(done.size()) + (done.size() == 1 ? " step" : " steps") + " left to undo";
}

bool undoStep() {
    if (done.empty()) return false;
    // The rows put back hold what lastWait holds, so they need no look.
    const Rows written = platform::page.rowsWritten;
    const Step& s = done.back();
    const model::Level after = placeLevel;
    backToPlace();
    moveAll(s, Side::before, startOfLast());
    const std::string what = stepWords(s.key, placeLevel, after, s.atEnd.editor);
    // Shown as it stood when the step's key came; the place stays before the step.
    stepKeyPixels.clear();
    unpackRuns(keyPixelsOf(s), levelOf(s), stepKeyPixels);
    Rows keyRows{};
    markRows(stepKeyPixels, keyRows);
    driftIn(keyRows);
    applyRuns(lastWait.pixels, stepKeyPixels, Side::after);
    platform::copyRowsToPage(lastWait.pixels, keyRows);
    restoreSettings(s.atKey);
    lastWait.settings = s.atKey;
    undone.push_back(std::move(done.back()));
    done.pop_back();
    passNotice = "undone: " + what + leftToUndo();
    platform::page.rowsWritten = written;
    takeBackRecovery(undone.back().setAside);
#ifdef VEXO_CHECKS
    checkPlace();
#endif
    return true;
}

bool redoStep() {
    if (undone.empty()) return false;
    const Rows written = platform::page.rowsWritten;
    Step& s = undone.back();
    // Set aside again as the step's pass did: the work kept as it stands first.
    if (!s.setAside.empty()) keepRecoveryCurrent();
    const model::Level before = placeLevel;
    backToPlace();
    moveAll(s, Side::after, s.atEnd);
    if (!s.setAside.empty()) {
        setRecoveryAside();
        s.setAside = takeCopySetAside();
    }
    passNotice = "redone: " + stepWords(s.key, before, placeLevel, s.atEnd.editor);
    done.push_back(std::move(s));
    undone.pop_back();
    platform::page.rowsWritten = written;
#ifdef VEXO_CHECKS
    checkPlace();
#endif
    return true;
}

void clearHistory() {
    started = false;
    done.clear();
    undone.clear();
    rowPool.clear();
    openChunk.reset();
    stepBytes = 0;
    droppedForMemory = false;
    driftRows = {};
}

std::size_t historyBytes() { return sizeof place + sizeof lastWait + sizeof placeLevel + sizeof firstStart + textBytes(firstStart) + keptBytes(); }

std::size_t undoableSteps() { return done.size(); }

}  // namespace core
