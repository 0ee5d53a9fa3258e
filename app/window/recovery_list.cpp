/*
 * Lets the user choose among several copies of unsaved work before the editor starts. The copies
 * are fetched once and a small picture is made of each; then a loop builds the list as a page,
 * waits for a key and acts on it. The finished page is kept apart from the editor's page, which is
 * put back after each build, and is what goes into the frame. The answer travels in the start
 * settings: the id of a copy, or recovery switched off.
 */
#include "app/window/recovery_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/config.h"
#include "core/recovery.h"
#include "core/recovery_store.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "platform/text_grid.h"

namespace window {

namespace {

using platform::pageHeight;
using platform::pageWidth;

// A picture of the level at a fifth of its size.
constexpr int shrink = 5, thumbWidth = pageWidth / shrink, thumbHeight = pageHeight / shrink;
using Thumb = std::array<std::uint8_t, thumbWidth * thumbHeight>;

// Entries from this pixel row, each entryHeight high, shown entries at a time.
constexpr int listTop = 32, entryHeight = 104, shown = 4;
constexpr int thumbLeft = 16, textColumn = 20;
constexpr float titleColour = 15, textColour = 7, chosenColour = 14, alertColour = 12, frameColour = 8;

// copies and thumbs run in parallel, and chosen is an index into both, so an entry has to be added
// to or removed from the two together.
struct Listing {
    bool up = false;
    std::vector<core::LeftCopy> copies;
    std::vector<Thumb> thumbs;
    std::size_t chosen = 0;
    bool confirming = false;  // Delete was pressed once
    platform::Page page;
};
Listing listing;

// Each square of the page shows its first coloured pixel, so thin lines stay.
Thumb shrunkPage() {
    // Colour 0 counts as empty. Thumb pixel (2, 1) looks at page columns 10 to 14 in rows 5 to 9,
    // row by row, and stops at the first other colour.
    Thumb t{};
    for (int ty = 0; ty < thumbHeight; ++ty)
        for (int tx = 0; tx < thumbWidth; ++tx) {
            std::uint8_t c = 0;
            for (int y = ty * shrink; y < (ty + 1) * shrink && c == 0; ++y)
                for (int x = tx * shrink; x < (tx + 1) * shrink && c == 0; ++x)
                    c = platform::page.pixels[static_cast<std::size_t>(y * pageWidth + x)];
            t[static_cast<std::size_t>(ty * thumbWidth + tx)] = c;
        }
    return t;
}

// Drawn as the editor draws the level right after loading it; the level and
// the page are put back.
Thumb thumbOf(const core::LeftCopy& c) {
    if (c.damaged) return Thumb{};
    // Reading a copy overwrites the one global level and drawing it the one page, so both are
    // saved here and put back below, whether or not the reading failed.
    const model::Level level = model::level;
    const platform::Page page = platform::page;
    Thumb t{};
    try {
        platform::resetPage();
        levelfile::readLevelText(c.levelBytes);
        core::drawLevelPage();
        t = shrunkPage();
    } catch (const platform::Failure&) {
        // A level that cannot be drawn shows what was drawn of it.
        t = shrunkPage();
    }
    model::level = level;
    platform::restorePage(page);
    return t;
}

void print(int row, int column, const std::string& cp437, float colour) {
    platform::locate(row, column);
    platform::setTextColor(colour);
    platform::printText(cp437, false);
}

std::string levelName(const core::LeftCopy& c) {
    // At most 40 characters remain: a longer name keeps its first 39 and ends in "~".
    std::string num = c.levelNum.size() > 40 ? c.levelNum.substr(0, 39) + "~" : c.levelNum;
    return num.empty() ? "level.dat" : "level " + num;
}

std::string counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

void drawEntry(std::size_t i, int top) {
    const core::LeftCopy& c = listing.copies[i];
    const bool chosen = i == listing.chosen;
    // Ends 102 rows below top, which leaves one row free before the next entry.
    if (chosen) platform::drawBox(8, static_cast<float>(top), 631, static_cast<float>(top + entryHeight - 2), chosenColour);
    // Lies one pixel outside the picture on each side, so the picture covers none of it.
    platform::drawBox(thumbLeft - 1, static_cast<float>(top + 3), thumbLeft + thumbWidth, static_cast<float>(top + 4 + thumbHeight),
                      frameColour);
    const Thumb& t = listing.thumbs[i];
    for (int y = 0; y < thumbHeight; ++y)
        for (int x = 0; x < thumbWidth; ++x)
            if (const std::uint8_t colour = t[static_cast<std::size_t>(y * thumbWidth + x)])
                platform::setPixel(static_cast<float>(thumbLeft + x), static_cast<float>(top + 4 + y), colour);
    // An entry's height is a multiple of 8, so the text sits alike in each: top 32 gives row 6,
    // top 136 gives row 19.
    const int row = top / 8 + 2;
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", std::localtime(&c.time));
    print(row, textColumn, levelName(c), chosen ? chosenColour : titleColour);
    print(row + 2, textColumn, when, textColour);
    print(row + 3, textColumn, c.program.empty() ? "written by an unknown program" : "written by " + c.program, textColour);
    if (c.damaged)
        print(row + 5, textColumn, "damaged: it cannot be taken up", alertColour);
    else
        print(row + 5, textColumn, counted(c.boxes, "box", "boxes") + ", " + counted(c.points, "point", "points"), textColour);
    if (chosen && listing.confirming)
        print(row + 7, textColumn, "Delete again discards this copy; any other key keeps it", alertColour);
}

// The list as a page of its own; the editor's page is put back untouched.
void build() {
    const platform::Page editorPage = platform::page;
    platform::resetPage();
    print(2, 3, std::to_string(listing.copies.size()) + " copies of unsaved work, newest first", titleColour);
    print(3, 3, "Up/Down choose, Enter takes it up, Delete discards it, Esc starts without any", textColour);
    // Scrolls just far enough for the chosen entry to be the last one shown: with entry 5 chosen,
    // counted from 0, entries 2 to 5 appear.
    const std::size_t first = listing.chosen < shown ? 0 : listing.chosen - shown + 1;
    if (first > 0) print(4, 60, std::to_string(first) + " more above", textColour);
    for (std::size_t i = first; i < listing.copies.size() && i < first + shown; ++i)
        drawEntry(i, listTop + static_cast<int>(i - first) * entryHeight);
    // The sizes are unsigned, so the limit keeps the difference from wrapping when the list ends
    // early. Seven copies with first at 2 leave 7 - 6 = 1 below.
    if (const std::size_t below = listing.copies.size() - std::min(listing.copies.size(), first + shown); below > 0)
        print(59, 60, std::to_string(below) + " more below", textColour);
    // Has to be taken before the editor's page comes back, which overwrites the list.
    listing.page = platform::page;
    platform::restorePage(editorPage);
}

void discardChosen() {
    // Comes before the erasing, while the index still names this copy.
    core::discard(listing.copies[listing.chosen]);
    listing.copies.erase(listing.copies.begin() + static_cast<std::ptrdiff_t>(listing.chosen));
    listing.thumbs.erase(listing.thumbs.begin() + static_cast<std::ptrdiff_t>(listing.chosen));
    // After the last entry goes, the choice moves to the new last one: 3 of four becomes 2 of
    // three. An empty list gives 0 rather than wrapping below it.
    listing.chosen = std::min(listing.chosen, listing.copies.size() - (listing.copies.empty() ? 0 : 1));
}

}  // namespace

bool recoveryListUp() { return listing.up; }

std::string recoveryListHint() {
    return listing.confirming ? "Delete again discards the copy" : "unsaved work: Enter takes the copy up";
}

void drawRecoveryList(Frame& f) { std::copy(listing.page.pixels.begin(), listing.page.pixels.end(), f.begin()); }

// Returns start unchanged when recovery is off, a copy is already named, the view is plain, the
// install path cannot be read or fewer than two copies exist. Otherwise it returns only once a
// copy is taken, Esc is pressed or the last copy is discarded.
core::Start chooseLeftWork(core::Start start) {
    if (!start.recover || !start.recoverId.empty() || view.plain) return start;
    try {
        model::editor.installPath = core::readInstallPath();
    } catch (const platform::Failure&) {
        return start;  // the editor says why
    }
    listing.copies = core::leftCopies();
    if (listing.copies.size() < 2) return start;
    // Made once, in the order of the copies; moving the choice only redraws them.
    for (const core::LeftCopy& c : listing.copies) listing.thumbs.push_back(thumbOf(c));
    listing.up = true;
    for (;;) {
        build();
        const std::string key = platform::readKey();
        if (listing.confirming) {
            // Whatever key comes now uses up the question. A key other than Delete does nothing
            // more, so Enter here keeps the copy without taking it up.
            listing.confirming = false;
            if (key == platform::key::del) discardChosen();
            // The list stays up even with a single copy left; the minimum of two counts only on
            // entry.
            if (!listing.copies.empty()) continue;
            // Nothing left to take up.
            listing.up = false;
            start.recover = false;
            return start;
        }
        // The choice stops at either end of the list instead of going round.
        if (key == platform::key::up && listing.chosen > 0) --listing.chosen;
        if (key == platform::key::down && listing.chosen + 1 < listing.copies.size()) ++listing.chosen;
        if (key == platform::key::del) listing.confirming = true;
        // On a damaged copy Enter has no effect, and the loop just shows the list again.
        if (key == platform::key::enter && !listing.copies[listing.chosen].damaged) {
            start.recoverId = listing.copies[listing.chosen].id;
            listing.up = false;
            return start;
        }
        // Starts without recovery but discards nothing.
        if (key == platform::key::escape) {
            start.recover = false;
            listing.up = false;
            return start;
        }
    }
}

}  // namespace window
