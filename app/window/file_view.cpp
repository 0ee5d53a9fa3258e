#include "app/window/file_view.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "core/main_loop.h"
#include "core/modified.h"
#include "core/startup.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/failure.h"

namespace window {

namespace {

struct View {
    std::string bytes;
    platform::Page page;
};

std::optional<View> cached;

// The status line, which a reload writes only with the first key.
constexpr int statusLeft = (core::statusColumn - 1) * platform::cellSize;
static_assert(core::statusRow == 1, "the status line is looked for in the first text row");

}  // namespace

platform::Page pageOfLevelBytes(const std::string& bytes) {
    const platform::Page editorPage = platform::page;
    const model::Level editorLevel = model::level;
    platform::resetPage();
    try {
        levelfile::readLevelText(bytes);
        core::drawLevelPage();
    } catch (const platform::Failure&) {
        // What could be drawn stays, as it would on the page after a reload.
    }
    platform::Page drawn = platform::page;
    platform::restorePage(editorPage);
    model::level = editorLevel;
    return drawn;
}

const platform::Page& fileViewPage() {
    std::string bytes;
    try {
        bytes = core::levelBytesNow();
    } catch (const platform::Failure&) {
        bytes.clear();  // a level that cannot be written shows as an empty one
    }
    if (!cached || cached->bytes != bytes) cached = View{bytes, pageOfLevelBytes(bytes)};
    return cached->page;
}

bool pageDiffersFromFile() {
    const auto& shown = platform::page.pixels;
    const auto& file = fileViewPage().pixels;
    constexpr std::size_t width = platform::pageWidth;
    const int cursor = platform::pixelIndex(model::editor.cursorX, model::editor.cursorY);
    const auto same = [&](std::size_t from, std::size_t to) {
        if (cursor >= 0 && static_cast<std::size_t>(cursor) >= from && static_cast<std::size_t>(cursor) < to) {
            const auto c = static_cast<std::size_t>(cursor);
            // The cursor's pixel keeps underCursor once the cursor leaves it.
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

}  // namespace window
