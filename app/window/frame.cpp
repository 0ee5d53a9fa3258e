#include "app/window/frame.h"

#include <algorithm>
#include <cstring>

#include "app/window/file_view.h"
#include "app/window/frame_marks.h"
#include "app/window/key_card.h"
#include "app/window/level_question.h"
#include "app/window/mouse_tools.h"
#include "app/window/overlays.h"
#include "app/window/placement_guides.h"
#include "app/window/recovery_list.h"
#include "app/window/strip.h"
#include "core/activity.h"
#include "platform/page.h"

namespace window {

View view;

int frameHeight() { return view.plain ? platform::pageHeight : fullFrameHeight; }

namespace {

// What the last composeFrame left in its frame's page part: the page as it
// was then, with marks over the rows in `marked`, within `columns`; nothing
// known when not held.
struct Composed {
    bool held = false;
    platform::RowSet marked{};
    Columns columns{};
};

Composed composed;

// The page, the marks over it and the strip: no card, question, list or
// file view, which stand over the page part as a whole.
bool onlyMarksOverThePage() {
    if (view.plain) return true;
    return !view.fileView && !view.ended && !view.cardUp && !recoveryListUp() && core::keyTaker != core::KeyTaker::question;
}

void drawMarks(Frame& f) {
    if (view.plain) return;
    if (view.extraPointLines) drawExtraPointLines(f);
    // The cursor means nothing to the property editor.
    if (core::keyTaker != core::KeyTaker::propertyEditor) drawOverlays(f);
}

void composeWhole(Frame& f) {
    if (view.fileView && !view.plain && !view.ended) {
        fileViewPixels(f.data());
        if (view.cardUp) drawKeyCard(f);
        drawStrip(f);
        return;
    }
    std::copy(platform::page.pixels.begin(), platform::page.pixels.end(), f.begin());
    if (view.plain) return;
    // Once the editor has ended, its state is shown only in the strip.
    if (!view.ended) drawMarks(f);
    if (!view.ended && core::keyTaker == core::KeyTaker::question) drawLevelQuestionPanel(f);
    if (recoveryListUp()) drawRecoveryList(f);
    if (view.cardUp) drawKeyCard(f);
    drawStrip(f);
    drawToolRow(f);
}

}  // namespace

void composeWholeFrame(Frame& f) { composeWhole(f); }

FrameChanges composeFrame(Frame& f) {
    platform::RowSet written = platform::page.rowsUnshown;
    platform::page.rowsUnshown = {};
    noteRowsWritten(written);
    if (!onlyMarksOverThePage()) {
        composed.held = false;
        composeWhole(f);
        return {FrameRows{}.set(), {}};
    }
    const bool held = composed.held;
    if (!held) platform::addRows(written, 0, platform::pageHeight - 1);
    // Where marks were, the page comes back before the marks are drawn
    // again: rows it wrote whole, the others only in the marks' columns.
    platform::forEachRowRun(written, [&](int first, int end) {
        const auto at = static_cast<std::size_t>(first * platform::pageWidth);
        std::memcpy(&f[at], &platform::page.pixels[at], static_cast<std::size_t>((end - first) * platform::pageWidth));
    });
    platform::RowSet onlyMarked = composed.marked;
    for (std::size_t w = 0; w < onlyMarked.size(); ++w) onlyMarked[w] &= ~written[w];
    const auto marksLeft = static_cast<std::size_t>(composed.columns.left);
    platform::forEachRowRun(onlyMarked, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto at = static_cast<std::size_t>(y * platform::pageWidth) + marksLeft;
            std::memcpy(&f[at], &platform::page.pixels[at], static_cast<std::size_t>(composed.columns.right - composed.columns.left));
        }
    });
    markedRows = {};
    markedColumns = {};
    drawMarks(f);
    FrameChanges changes;
    // Rows the page left as they were changed only where marks were or are.
    const auto setRows = [&](FrameRows& rows, const platform::RowSet& set) {
        platform::forEachRowRun(set, [&](int first, int end) {
            for (int y = first; y < end; ++y) rows.set(static_cast<std::size_t>(y));
        });
    };
    setRows(changes.rows, written);
    FrameRows marks;
    setRows(marks, composed.marked);
    setRows(marks, markedRows);
    changes.narrow = marks & ~changes.rows;
    changes.rows |= marks;
    changes.left = std::min(composed.columns.left, markedColumns.left);
    changes.right = std::max(composed.columns.right, markedColumns.right);
    composed = {true, markedRows, markedColumns};
    if (view.plain) return changes;
    const auto setFrameRows = [&](int from, int to) {
        for (int y = from; y < to; ++y) changes.rows.set(static_cast<std::size_t>(y));
    };
    // The strip's rows hold what the last compose drew there when it was also this one.
    if (!held) {
        drawStrip(f);
        drawToolRow(f);
        setFrameRows(platform::pageHeight, fullFrameHeight);
        return changes;
    }
    const StripRedrawn redrawn = updateStrip(f);
    for (int r = 0; r < stripRows; ++r)
        if (redrawn.rows & (1u << r))
            for (int y = stripTextTop + r * 8; y < stripTextTop + r * 8 + 8; ++y) {
                changes.rows.set(static_cast<std::size_t>(y));
                changes.narrow.set(static_cast<std::size_t>(y));
            }
    changes.stripLeft = redrawn.left;
    changes.stripRight = redrawn.right;
    if (updateToolRow(f)) setFrameRows(toolRowTop, toolRowTop + toolRowHeight);
    return changes;
}

}  // namespace window
