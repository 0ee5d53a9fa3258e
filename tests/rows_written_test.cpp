// Whoever watches the page looks only at the rows written since it last
// looked: every writer must mark each row whose pixels it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "tests/queue_keyboard.h"

namespace {

using platform::page;

using vt::QueueKeyboard;

// Text on every row and graphics over it, so that each writer changes what
// it touches.
void busyPage() {
    platform::resetPage();
    for (int r = 1; r <= platform::textRows; ++r) {
        platform::locate(r, 1 + r % 7);
        // The colour runs from 1 to 15 and is never 0, so each row's text stands out from a blank
        // page.
        platform::setTextColor(static_cast<float>(1 + r % 15));
        platform::printText("row " + std::to_string(r), false);
    }
    platform::drawCircle(300, 200, 150, 6);
}

// The rows whose pixels differ from `before` but are not marked.
std::vector<int> unmarkedChanges(const decltype(page.pixels)& before) {
    std::vector<int> rows;
    for (int y = 0; y < platform::pageHeight; ++y) {
        // Pixels lie row after row, so row y starts at y * pageWidth.
        const auto* now = &page.pixels[static_cast<std::size_t>(y * platform::pageWidth)];
        const bool changed = !std::equal(now, now + platform::pageWidth, &before[static_cast<std::size_t>(y * platform::pageWidth)]);
        const bool marked = platform::hasRow(page.rowsWritten, y);
        // The check goes one way: a row marked without a change is accepted, since it costs a
        // watcher only a needless look, while a missed row would leave old pixels on view.
        if (changed && !marked) rows.push_back(y);
    }
    return rows;
}

TEST(RowsWritten, EveryWriterMarksTheRowsItChanges) {
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"pixel", [] { platform::setPixel(5, 301, 12); }},
        {"horizontal line", [] { platform::drawLine(0, 130, 639, 130, 12); }},
        {"vertical line", [] { platform::drawLine(70, 3, 70, 470, 12); }},
        {"shallow line", [] { platform::drawLine(0, 100, 639, 160, 12); }},
        {"steep line from off the page", [] { platform::drawLine(-500, -2000, 300, 479, 12); }},
        {"box", [] { platform::drawBox(10, 63, 600, 129, 12); }},
        {"box clipped at both sides", [] { platform::drawBox(-5, 3, 700, 470, 12); }},
        {"filled box", [] { platform::fillBox(200, 250, 210, 333, 12); }},
        {"circle", [] { platform::drawCircle(320, 240, 65, 12); }},
        {"circle over the page's edge", [] { platform::drawCircle(630, 470, 40, 12); }},
        {"flat ellipse", [] { platform::drawCircle(100, 400, 90, 12, 0.18f); }},
        {"text", [] { platform::locate(33, 20); platform::setTextColor(12); platform::printText("written", false); }},
        {"text wrapping onto the next row", [] { platform::locate(41, 76); platform::printText("wrapping text", false); }},
        {"held text",
         [] {
             // The hold ends with the lambda, so the rows are compared only after it has been
             // released.
             const platform::TextHold hold;
             platform::locate(50, 2);
             platform::printText("held", false);
         }},
        {"scrolling", [] { platform::locate(61, 1); platform::printText("x", false); }},
        {"typed line with a character taken back",
         [] {
             // Static, so the keyboard still exists after the lambda returns, whatever useKeyboard
             // keeps of it.
             static QueueKeyboard kb;
             // The "b" is typed and taken back, so the line that Enter ends is "a".
             kb.keys = {"a", "b", platform::key::backspace, platform::key::enter};
             platform::useKeyboard(kb);
             platform::locate(20, 30);
             platform::inputText("Q");
         }},
        {"clear screen", [] { platform::clearScreen(); }},
        {"restore of a saved page",
         [] {
             platform::Page saved = page;
             saved.pixels[static_cast<std::size_t>(300 * platform::pageWidth + 7)] = 12;
             // The copy differs from the page in row 300 alone and carries no marks. A restore
             // that merely took over the saved marks would leave that row unmarked and fail.
             saved.rowsWritten = {};
             platform::restorePage(saved);
         }},
    };
    for (const Case& c : cases) {
        // The order matters: busyPage marks rows itself, so the marks are cleared after it, and
        // the pixels are copied before the writer runs. Each case starts from the same page,
        // whatever the one before it did.
        busyPage();
        page.rowsWritten = {};
        const auto before = page.pixels;
        c.write();
        // Without this check a writer that drew nothing, or drew what was already there, would
        // pass the next one with no rows to compare.
        EXPECT_TRUE(page.pixels != before) << c.name << " changed nothing";
        EXPECT_EQ(unmarkedChanges(before), std::vector<int>{}) << c.name;
    }
}

}  // namespace
