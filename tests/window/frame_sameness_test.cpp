// The window composes each frame from what changed since the last one; on
// random key sessions, with the window's own switches flipped between keys,
// every frame must come out as the frame composed whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/window/file_view.h"
#include "app/window/frame.h"
#include "app/window/level_question.h"
#include "app/window/mouse_tools.h"
#include "core/modified.h"
#include "core/startup.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "render/shapes.h"
#include "tests/test_support.h"

namespace {

constexpr int share = vt::sanitizerShare;

namespace key = platform::key;

// Every key of the main loop and the property editor, answers to the level
// number questions and Undo and Redo, which write the page without telling
// the history.
const std::vector<std::string> keys{
    key::up, key::down, key::left, key::right, key::up, key::down, key::left, key::right, "#", "n", "R", "r", "l",
    "p", "d", "c", "0", key::sharpS, "j", "+", "-", "e", key::enter, "o", "s", key::escape, key::pgUp, key::pgDn,
    key::del, key::backspace, "1", "5", "9", "x", key::home, " ", key::undo, key::redo, key::undo, key::redo,
};

// Objects of every kind, boxes with extra points among them, loaded at start.
const std::string startLevel =
    " 5  5  0 \r\n"
    " 1  100  50  200  80  0 \r\n"
    " 3  300  200  340  210  3  100  250  100 \r\n"
    " 5  10  300  60  320  400  500  310  1 \r\n"
    " 6  200  100  150  90  0 \r\n"
    " 2  400  400  380  420  0 \r\n"
    " 1  10  10 \r\n 2  320  230 \r\n 3  30  30 \r\n 4  320  240  10  20 \r\n 4  50  60  1.5  2.25 \r\n";

struct Sessions : platform::Keyboard {
    std::mt19937 rng{2626};
    int left = 0;  // keys of this session
    int waits = 0, wrongFrames = 0, wrongHints = 0, wrongModified = 0, wrongViews = 0;
    // Ours, and what a window shows that takes from it only the rows it names.
    window::Frame ours{}, presented{}, whole{};

    int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    // The frame's page part as the level of the bytes a save would write draws it.
    bool fileViewDrawnAfresh() const {
        std::string bytes;
        try {
            bytes = core::levelBytesNow();
        } catch (const platform::Failure&) {
        }
        const auto drawn = std::make_unique<platform::Page>();
        window::drawLevelBytes(bytes, *drawn);
        return std::equal(drawn->pixels.begin(), drawn->pixels.end(), whole.begin());
    }

    std::string waitKey() override {
        ++waits;
        // What the window changes between keys by itself: F1, F2, F3 and the mouse's tool.
        if (below(25) == 0) window::view.extraPointLines = !window::view.extraPointLines;
        window::view.cardUp = below(40) == 0;
        window::view.fileView = below(40) == 0;
        if (below(15) == 0) window::chosenTool = static_cast<std::size_t>(below(static_cast<int>(window::mouseTools.size())));
        window::lookAtLevelQuestion();
        const window::FrameRows rows = window::composeFrame(ours);
        for (int y = 0; y < window::fullFrameHeight; ++y)
            if (rows[static_cast<std::size_t>(y)])
                std::copy_n(ours.begin() + y * window::frameWidth, window::frameWidth, presented.begin() + y * window::frameWidth);
        window::composeWholeFrame(whole);
        const auto size = static_cast<std::ptrdiff_t>(window::frameHeight() * window::frameWidth);
        for (const window::Frame* f : {&ours, &presented})
            if (!std::equal(f->begin(), f->begin() + size, whole.begin()) && ++wrongFrames <= 5)
                ADD_FAILURE() << (f == &ours ? "frame " : "presented frame ") << waits
                              << " differs from the frame composed whole from row "
                              << (std::mismatch(f->begin(), f->end(), whole.begin()).first - f->begin()) / window::frameWidth;
        if (window::pageDiffersFromFile() != window::pageDiffersFromFileWhole() && ++wrongHints <= 5)
            ADD_FAILURE() << "at frame " << waits << " the page is said to differ from its file wrongly";
        if (window::view.fileView && !window::view.cardUp && !window::view.plain && !window::view.ended &&
            !fileViewDrawnAfresh() && ++wrongViews <= 5)
            ADD_FAILURE() << "at frame " << waits << " the file view is not the page its bytes draw";
        if (core::levelModified() != core::levelModifiedWhole() && ++wrongModified <= 5)
            ADD_FAILURE() << "at frame " << waits << " the level is said to be modified wrongly";
        if (left-- == 0) throw platform::InputEnded{};
        return keys[static_cast<std::size_t>(below(static_cast<int>(keys.size())))];
    }
};

TEST(FrameSameness, FramesComposedFromChangesAreTheFramesComposedWhole) {
    namespace fs = std::filesystem;
    char dirTemplate[] = "/tmp/vexo-frames-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    fs::create_directory(dir + "/levels");
    std::ofstream(dir + "/config.dat", std::ios::binary) << "\"" << dir << "/levels/\"\r\n";
    std::ofstream(dir + "/levels/level999.dat", std::ios::binary) << startLevel;
    setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/settings").c_str(), 1);
    const fs::path was = fs::current_path();
    fs::current_path(dir);

    window::drawToolIcons();
    Sessions sessions;
    platform::useKeyboard(sessions);
    for (int n = 0; sessions.waits < 12000 / share; ++n) {
        window::view.plain = n % 5 == 4;
        sessions.left = 20 + sessions.below(300);
        core::runEditor({});
    }
    EXPECT_EQ(sessions.wrongFrames, 0);
    EXPECT_EQ(sessions.wrongHints, 0);
    EXPECT_EQ(sessions.wrongModified, 0);
    EXPECT_EQ(sessions.wrongViews, 0);
    fs::current_path(was);
    fs::remove_all(dir);
}

// Each tool that places a kind shows it in its own slot, in the kind's
// colour, and the page is left as an empty page: the editor, or the list of
// recovery copies before it, never sees the icons.
TEST(ToolIcons, EachKindInItsSlotAndThePageLeftEmpty) {
    platform::setPixel(5, 5, 9);
    window::drawToolIcons();
    const window::ToolRowPixels& icons = window::toolIcons();
    std::vector<int> slotOf(window::frameWidth, -1);
    for (std::size_t i = 0; i < window::mouseTools.size(); ++i)
        for (int x = 0; x < window::toolSlotWidth; ++x)
            slotOf[static_cast<std::size_t>(window::firstToolLeft + static_cast<int>(i) * window::toolSlotWidth + x)] = static_cast<int>(i);
    std::vector<int> drawn(window::mouseTools.size(), 0);
    for (std::size_t at = 0; at < icons.size(); ++at) {
        if (icons[at] == 0) continue;
        const int slot = slotOf[at % window::frameWidth];
        ASSERT_GE(slot, 0) << "icon pixel outside the slots at column " << at % window::frameWidth;
        const window::MouseTool& t = window::mouseTools[static_cast<std::size_t>(slot)];
        const auto look = render::lookOf(t.table, t.kind);
        ASSERT_TRUE(look) << "pixels in the slot of " << (t.key.empty() ? "move" : t.key);
        EXPECT_EQ(icons[at], look->colour) << "tool " << t.key;
        ++drawn[static_cast<std::size_t>(slot)];
    }
    for (std::size_t i = 0; i < window::mouseTools.size(); ++i)
        EXPECT_EQ(drawn[i] > 0, !window::mouseTools[i].key.empty()) << "tool " << i;
    const platform::Page drawnOn = platform::page;
    platform::resetPage();
    EXPECT_EQ(drawnOn.pixels, platform::page.pixels);
    EXPECT_EQ(drawnOn.cells, platform::page.cells);
    EXPECT_EQ(drawnOn.textRow, platform::page.textRow);
    EXPECT_EQ(drawnOn.textCol, platform::page.textCol);
    EXPECT_EQ(drawnOn.textColor, platform::page.textColor);
}

}  // namespace
