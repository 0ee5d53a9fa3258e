#include "app/window/file_view.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/main_loop.h"
#include "core/modified.h"
#include "core/startup.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/page_runs.h"

namespace window {

namespace {

using Row = std::array<std::uint8_t, platform::pageWidth>;

// The file view kept as runs: a whole page kept beside the editor's would
// double it for the one question whether the two differ.
struct View {
    std::string bytes;
    platform::PageRuns pixels;
};

std::optional<View> cached;
unsigned viewsDrawn = 0;  // of cached

// The level of these bytes drawn on the page, as opening them would draw it;
// the editor's level is kept.
void drawLevelOf(const std::string& bytes) {
    const model::Level editorLevel = model::level;
    try {
        levelfile::readLevelText(bytes);
        core::drawLevelPage();
    } catch (const platform::Failure&) {
        // What could be drawn stays, as it would on the page after a reload.
    }
    model::level = editorLevel;
}

// The bytes a save would write now; a level that cannot be written shows as
// an empty one.
const std::string& bytesToSave() {
    static const std::string none;
    try {
        return core::levelBytesNow();
    } catch (const platform::Failure&) {
        return none;
    }
}

// The view of the bytes a save would write now; made again only when they change.
const View& fileView() {
    const std::string* bytes = &bytesToSave();
    if (!cached || cached->bytes != *bytes) {
        if (!cached) cached.emplace();
        cached->bytes = *bytes;
        platform::lookAside([&] { drawLevelOf(cached->bytes); },
                            [&](const platform::Page& drawn) { platform::keepRuns(drawn.pixels, cached->pixels); });
        ++viewsDrawn;
    }
    return *cached;
}

// The status line, which a reload writes only with the first key.
constexpr int statusLeft = (core::statusColumn - 1) * platform::cellSize;
static_assert(core::statusRow == 1, "the status line is looked for in the first text row");

}  // namespace

void drawLevelBytes(const std::string& bytes, platform::Page& out) {
    platform::drawAside(out, [&] { drawLevelOf(bytes); });
}

void fileViewPixels(std::uint8_t* to) {
    const View& v = fileView();
    for (int y = 0; y < platform::pageHeight; ++y) platform::rowOfRuns(v.pixels, y, to + y * platform::pageWidth);
}

namespace {

// Which page rows differ from the file view's, as last worked out, and what
// that holds for: rows written since, a new file view or a cursor that moved
// or changed what it keeps make rows unknown again.
struct Differing {
    platform::RowSet rows{}, unknown{};
    unsigned view = 0;  // viewsDrawn when the rows were worked out; 0 for never
    int cursor = -2;
    float kept = 0;
};

Differing differing;

void unknownAt(int pixel) {
    if (pixel >= 0) platform::addRows(differing.unknown, pixel / platform::pageWidth, pixel / platform::pageWidth);
}

// The status line, written only with the first key, and the cursor's pixel,
// which keeps underCursor once the cursor leaves it, compared as they are.
bool rowDiffers(int y, const View& v) {
    Row file;
    platform::rowOfRuns(v.pixels, y, file.data());
    const std::uint8_t* shown = &platform::page.pixels[static_cast<std::size_t>(y) * platform::pageWidth];
    const std::size_t to = y < platform::cellSize ? static_cast<std::size_t>(statusLeft) : platform::pageWidth;
    const int cursor = differing.cursor - y * platform::pageWidth;
    if (cursor >= 0 && static_cast<std::size_t>(cursor) < to) {
        const auto c = static_cast<std::size_t>(cursor);
        const float kept = differing.kept;
        return std::memcmp(shown, file.data(), c) != 0 || std::memcmp(shown + c + 1, &file[c + 1], to - c - 1) != 0 ||
               (kept != -1 && std::lround(kept) != file[c]);
    }
    return std::memcmp(shown, file.data(), to) != 0;
}

}  // namespace

void drawFileViewAfresh(platform::Page& out) { drawLevelBytes(bytesToSave(), out); }

bool pageDiffersFromFileWhole() {
    const auto& shown = platform::page.pixels;
    const auto drawn = std::make_unique_for_overwrite<platform::Page>();
    drawFileViewAfresh(*drawn);
    const auto& file = drawn->pixels;
    constexpr std::size_t width = platform::pageWidth;
    const int cursor = platform::pixelIndex(model::editor.cursorX, model::editor.cursorY);
    const auto same = [&](std::size_t from, std::size_t to) {
        if (cursor >= 0 && static_cast<std::size_t>(cursor) >= from && static_cast<std::size_t>(cursor) < to) {
            const auto c = static_cast<std::size_t>(cursor);
            const float kept = model::editor.underCursor;
            return std::memcmp(&shown[from], &file[from], c - from) == 0 &&
                   std::memcmp(&shown[c + 1], &file[c + 1], to - c - 1) == 0 &&
                   (kept == -1 || std::lround(kept) == file[c]);
        }
        return std::memcmp(&shown[from], &file[from], to - from) == 0;
    };
    for (std::size_t y = 0; y < platform::cellSize; ++y)
        if (!same(y * width, y * width + statusLeft)) return true;
    return !same(platform::cellSize * width, shown.size());
}

void noteRowsWritten(const platform::RowSet& rows) { platform::addRows(differing.unknown, rows); }

bool pageDiffersFromFile() {
    const View& file = fileView();
    if (differing.view != viewsDrawn) {
        differing.view = viewsDrawn;
        platform::addRows(differing.unknown, 0, platform::pageHeight - 1);
    }
    const int cursor = platform::pixelIndex(model::editor.cursorX, model::editor.cursorY);
    const float kept = model::editor.underCursor;
    if (cursor != differing.cursor || !(kept == differing.kept || (kept != kept && differing.kept != differing.kept))) {
        unknownAt(differing.cursor);
        unknownAt(cursor);
        differing.cursor = cursor;
        differing.kept = kept;
    }
    platform::forEachRowRun(differing.unknown, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint64_t bit = std::uint64_t{1} << (y % 64);
            auto& word = differing.rows[static_cast<std::size_t>(y / 64)];
            word = rowDiffers(y, file) ? word | bit : word & ~bit;
        }
    });
    differing.unknown = {};
    return std::any_of(differing.rows.begin(), differing.rows.end(), [](std::uint64_t w) { return w != 0; });
}

}  // namespace window
