// The window composes each frame from what changed since the last one and
// sends the display only what differs from what it shows; on random key
// sessions, with the window's own switches flipped between keys, every frame
// must come out as the frame composed whole, and the window must show what
// a whole repaint shows.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/window/display.h"
#include "app/window/file_view.h"
#include "app/window/frame.h"
#include "app/window/level_question.h"
#include "app/window/mouse_keys.h"
#include "app/window/mouse_tools.h"
#include "core/modified.h"
#include "core/startup.h"
#include "model/model.h"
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

// Random keys in sessions of random length, and between them what the
// window changes by itself: F1, F2, F3 and the mouse's tool.
struct RandomSessions : platform::Keyboard {
    std::mt19937 rng{2626};
    int left = 0;  // keys of this session
    int waits = 0;

    int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    void flipWindowSwitches() {
        ++waits;
        if (below(25) == 0) window::view.extraPointLines = !window::view.extraPointLines;
        window::view.cardUp = below(40) == 0;
        window::view.fileView = below(40) == 0;
        if (below(15) == 0) window::chosenTool = static_cast<std::size_t>(below(static_cast<int>(window::mouseTools.size())));
    }

    std::string nextKey() {
        if (left-- == 0) throw platform::InputEnded{};
        return keys[static_cast<std::size_t>(below(static_cast<int>(keys.size())))];
    }

    // Sessions until `waits` waits, one in five in --plain; before each, between(n).
    // Three in four start without the recovery copies the sessions before
    // left, whose notice would stand in the strip's last row all along.
    template <typename Between>
    void run(int waitsWanted, Between between) {
        window::drawToolIcons();
        platform::useKeyboard(*this);
        for (int n = 0; waits < waitsWanted; ++n) {
            window::view.plain = n % 5 == 4;
            if (n % 4 != 3) std::filesystem::remove_all(std::getenv("XDG_STATE_HOME"));
            between(n);
            left = 20 + below(300);
            core::runEditor({});
        }
    }
};

// The start level and the editor's state in a scratch directory, the
// current directory while it lives.
struct Scratch {
    std::filesystem::path was = std::filesystem::current_path();
    std::string dir;
    Scratch() {
        namespace fs = std::filesystem;
        char dirTemplate[] = "/tmp/vexo-frames-XXXXXX";
        if (!mkdtemp(dirTemplate)) throw std::runtime_error("no scratch directory");
        dir = dirTemplate;
        fs::create_directory(dir + "/levels");
        std::ofstream(dir + "/config.dat", std::ios::binary) << "\"" << dir << "/levels/\"\r\n";
        std::ofstream(dir + "/levels/level999.dat", std::ios::binary) << startLevel;
        setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/settings").c_str(), 1);
        fs::current_path(dir);
    }
    ~Scratch() {
        std::filesystem::current_path(was);
        std::filesystem::remove_all(dir);
    }
};

bool samePage(const platform::Page& a, const platform::Page& b) {
    return a.pixels == b.pixels && a.cells == b.cells && a.drawnOver == b.drawnOver && a.textRow == b.textRow &&
           a.textCol == b.textCol && a.textColor == b.textColor && a.rowsWritten == b.rowsWritten && a.rowsUnshown == b.rowsUnshown;
}

struct Sessions : RandomSessions {
    int wrongFrames = 0, wrongHints = 0, wrongModified = 0, wrongViews = 0, wrongPages = 0;
    // Ours, and what a window shows that takes from it only the rows it names.
    window::Frame ours{}, presented{}, whole{};

    // The frame's page part as the level of the bytes a save would write draws it.
    bool fileViewDrawnAfresh() const {
        const auto drawn = std::make_unique<platform::Page>();
        window::drawFileViewAfresh(*drawn);
        return std::equal(drawn->pixels.begin(), drawn->pixels.end(), whole.begin());
    }

    std::string waitKey() override {
        flipWindowSwitches();
        window::lookAtLevelQuestion();
        // The window only reads the page, marks and all, but for the rows
        // it takes as shown; the file view is drawn on the page for a moment.
        const auto before = std::make_unique<platform::Page>(platform::page);
        before->rowsUnshown = {};
        const window::FrameRows rows = window::composeFrame(ours).rows;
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
        if (!samePage(*before, platform::page) && ++wrongPages <= 5)
            ADD_FAILURE() << "at frame " << waits << " the page is not as it was before the frame";
        return nextKey();
    }
};

TEST(FrameSameness, FramesComposedFromChangesAreTheFramesComposedWhole) {
    const Scratch scratch;
    Sessions sessions;
    sessions.run(12000 / share, [](int) {});
    EXPECT_EQ(sessions.wrongFrames, 0);
    EXPECT_EQ(sessions.wrongHints, 0);
    EXPECT_EQ(sessions.wrongModified, 0);
    EXPECT_EQ(sessions.wrongViews, 0);
    EXPECT_EQ(sessions.wrongPages, 0);
}

// Whether the window shows the frame composed whole, scaled by the largest
// whole number that fits and centred on black. (A window too small for the
// frame repaints it whole, shrunk.)
bool showsWholeFrame(const SDL_Surface* s) {
    window::Frame f;
    window::composeWholeFrame(f);
    const int h = window::frameHeight(), scale = std::min(s->w / window::frameWidth, s->h / h);
    if (scale < 1) return true;
    const int left = (s->w - window::frameWidth * scale) / 2, top = (s->h - h * scale) / 2;
    std::array<Uint32, 16> colour;
    for (std::size_t i = 0; i < colour.size(); ++i)
        colour[i] = SDL_MapRGB(s->format, platform::palette[i] >> 16 & 0xFF, platform::palette[i] >> 8 & 0xFF, platform::palette[i] & 0xFF);
    const Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
    std::vector<Uint32> expected(static_cast<std::size_t>(s->w));
    for (int y = 0; y < s->h; ++y) {
        const int fy = (y - top) / scale;
        if (y == 0 || (y - top) % scale == 0 || y == top + h * scale) {
            std::fill(expected.begin(), expected.end(), black);
            if (y >= top && fy < h)
                for (int fx = 0; fx < window::frameWidth; ++fx)
                    std::fill_n(expected.begin() + left + fx * scale, scale, colour[f[static_cast<std::size_t>(fy * window::frameWidth + fx)] & 15]);
        }
        if (std::memcmp(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, expected.data(), expected.size() * 4) != 0)
            return false;
    }
    return true;
}

struct Presented : RandomSessions {
    SDL_Window* shown = nullptr;
    int compared = 0, wrong = 0;

    // Where the pointer goes, in the window: over a point object, a tool or anywhere.
    std::pair<int, int> pointerTarget() {
        const SDL_Surface* s = SDL_GetWindowSurface(shown);
        const int h = window::frameHeight(), scale = std::max(1, std::min(s->w / window::frameWidth, s->h / h));
        const int left = (s->w - window::frameWidth * scale) / 2, top = (s->h - h * scale) / 2;
        int fx = below(window::frameWidth), fy = below(h);
        if (const int points = static_cast<int>(model::level.pointCount); below(2) == 0 && points >= 1) {
            const int j = 1 + below(std::min(points, model::maxPoints));
            fx = static_cast<int>(model::get(model::level.points.x, j)) + below(3) - 1;
            fy = static_cast<int>(model::get(model::level.points.y, j)) + below(3) - 1;
        } else if (below(3) == 0) {
            fx = window::firstToolLeft + below(static_cast<int>(window::mouseTools.size())) * window::toolSlotWidth + 4;
            fy = window::toolRowTop + 4;
        }
        return {left + fx * scale, top + fy * scale};
    }

    std::string waitKey() override {
        flipWindowSwitches();
        // The pointer comes and goes: what is under it shows in the strip.
        if (below(4) == 0) {
            const auto [x, y] = pointerTarget();
            window::pointerMoved(x, y);
        } else if (below(20) == 0) {
            window::pointerLeft();
        }
        window::presentPage();
        if (below(3) == 0) {
            ++compared;
            if (!showsWholeFrame(SDL_GetWindowSurface(shown)) && ++wrong <= 5)
                ADD_FAILURE() << "at frame " << waits << " the window shows other pixels than the frame composed whole";
        }
        return nextKey();
    }
};

TEST(FrameSameness, WindowShowsTheFrameComposedWhole) {
    const Scratch scratch;
    // A window in memory, its surface a plain buffer of 32-bit pixels.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(window::openDisplay(), "");
    Presented sessions;
    sessions.shown = SDL_GetWindowFromID(1);
    ASSERT_NE(sessions.shown, nullptr);
    // Scaled by 2, 1 and 3, with black borders or without.
    const std::vector<std::pair<int, int>> sizes{{1280, 1036}, {1301, 1100}, {700, 530}, {1920, 1600}, {640, 518}};
    sessions.run(4000 / share, [&](int n) {
        const auto [w, h] = sizes[static_cast<std::size_t>(n) % sizes.size()];
        SDL_SetWindowSize(sessions.shown, w, h);
        // Composed whole first: a test before may have composed frames elsewhere.
        window::view.cardUp = true;
        window::presentAll();
    });
    EXPECT_GT(sessions.compared, 1000 / share);
    EXPECT_EQ(sessions.wrong, 0);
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
