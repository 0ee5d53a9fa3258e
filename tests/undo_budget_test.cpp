// The undo history's memory bound: the worst steps there are, steps that
// cannot share their rows, and a thousand ordinary steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/activity.h"
#include "core/startup.h"
#include "core/undo_history.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "tests/child_run.h"
#include "tests/test_support.h"

namespace {

std::uint64_t pageHash() {
    std::uint64_t h = 14695981039346656037u;
    for (std::uint8_t p : platform::page.pixels) h = (h ^ p) * 1099511628211u;
    return h;
}

// Keys handed to the editor in-process; at each key the main loop takes
// (the keys of `stepKeys`), the page as it stood.
struct WatchingKeyboard : platform::Keyboard {
    std::vector<std::string> keys;
    std::vector<std::string> stepKeys;
    std::vector<std::uint64_t> pagesAtSteps;
    std::size_t next = 0;
    std::string waitKey() override {
        if (next == keys.size()) throw platform::InputEnded{};
        const std::string& k = keys[next++];
        for (const std::string& s : stepKeys)
            if (k == s) pagesAtSteps.push_back(pageHash());
        return k;
    }
};

void runIn(const vt::Sandbox& box, WatchingKeyboard& keyboard) {
    platform::useKeyboard(keyboard);
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(box.dir);
    setenv("XDG_STATE_HOME", box.state.c_str(), 1);
    ASSERT_EQ(core::runEditor({}), 0);
    std::filesystem::current_path(back);
}

// Undo as far as the history says it can, each time back to the page at that step's key.
void expectUndoneAsFarAsSaid(const std::vector<std::uint64_t>& pagesAtSteps) {
    const std::size_t kept = core::undoableSteps();
    ASSERT_LE(kept, pagesAtSteps.size());
    for (std::size_t n = 1; n <= kept; ++n) {
        ASSERT_TRUE(core::undoStep()) << "Undo " << n;
        core::noteWait();
        ASSERT_EQ(pageHash(), pagesAtSteps[pagesAtSteps.size() - n]) << "Undo " << n;
    }
    EXPECT_FALSE(core::undoStep());
}

std::vector<std::string> typed(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) keys.emplace_back(1, c);
    return keys;
}

// 200 boxes one pixel wide and the page's height, in two colours by turns:
// every row of the page is 200 runs of one pixel.
std::string stripedLevel() {
    std::vector<std::string> lines{" 200  0  0 "};
    for (int i = 0; i < 200; ++i) lines.push_back(" " + std::to_string(1 + i % 2) + "  " + std::to_string(i) + "  0  " + std::to_string(i) + "  479  0 ");
    return vt::levelText(lines);
}

// The checking builds only replay fewer of them: their sanitizers' own
// memory would be measured, and they take long.
#ifdef VEXO_CHECKS
constexpr int worstPairs = 100;
#else
constexpr int worstPairs = 500;
#endif

TEST(UndoBudget, OpeningAndClearingTheWorstLevelStaysWithinTheBudget) {
    vt::Sandbox box;
    box.writeLevel("999", stripedLevel());
#ifndef VEXO_CHECKS
    std::string script;
    for (int i = 0; i < worstPairs; ++i) script += "\"n\" \"o\" \"999\" Enter\n";
    const vt::ChildRun base = vt::runChild(box, "");
    const vt::ChildRun run = vt::runChild(box, script, 600);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(run.peakKilobytes, base.peakKilobytes + static_cast<long>(core::historyBudget / 1024));
#endif

    WatchingKeyboard keyboard;
    keyboard.stepKeys = {"n", "o"};
    for (int i = 0; i < worstPairs; ++i) {
        keyboard.keys.push_back("n");
        for (const std::string& k : typed("o999")) keyboard.keys.push_back(k);
        keyboard.keys.push_back(platform::key::enter);
    }
    runIn(box, keyboard);
    EXPECT_LE(core::historyBytes(), core::historyBudget + (std::size_t{2} << 20));
    // Pages that come back share their rows: nothing is dropped for memory.
    EXPECT_EQ(core::undoableSteps(), std::min<std::size_t>(2 * worstPairs, core::keptSteps));
    expectUndoneAsFarAsSaid(keyboard.pagesAtSteps);
}

// Levels that share no row with each other: the budget drops the oldest
// steps, and Undo says how many are left.
TEST(UndoBudget, StepsThatShareNothingDropTheOldestAndUndoSaysHowManyAreLeft) {
    vt::Sandbox box;
    std::mt19937 rng(5);
    const int levels = 300;
    for (int n = 1; n <= levels; ++n) {
        std::vector<std::string> lines{" 200  0  0 "};
        for (int i = 0; i < 200; ++i) {
            const int x = static_cast<int>(rng() % 640), y = static_cast<int>(rng() % 300);
            lines.push_back(" " + std::to_string(1 + rng() % 2) + "  " + std::to_string(x) + "  " + std::to_string(y) + "  " +
                            std::to_string(x + 40 + rng() % 200) + "  " + std::to_string(y + 100 + rng() % 80) + "  0 ");
        }
        box.writeLevel(std::to_string(n), vt::levelText(lines));
    }
    WatchingKeyboard keyboard;
    keyboard.stepKeys = {"o"};
    for (int n = 1; n <= levels; ++n) {
        for (const std::string& k : typed("o" + std::to_string(n))) keyboard.keys.push_back(k);
        keyboard.keys.push_back(platform::key::enter);
    }
    runIn(box, keyboard);
    EXPECT_LE(core::historyBytes(), core::historyBudget + (std::size_t{2} << 20));
    const std::size_t kept = core::undoableSteps();
    EXPECT_LT(kept, static_cast<std::size_t>(levels));
    EXPECT_GT(kept, 20u);
    ASSERT_TRUE(core::undoStep());
    EXPECT_EQ(core::passNotice, "undone: level " + std::to_string(levels) + " opened; " + std::to_string(kept - 1) + " steps left to undo");
    ASSERT_TRUE(core::redoStep());
    core::noteWait();
    expectUndoneAsFarAsSaid(keyboard.pagesAtSteps);
}

// 200 boxes of three presses, 200 points and 200 changed values: every one undone.
TEST(UndoBudget, AThousandOrdinaryStepsAllUndo) {
    vt::Sandbox box;
    std::string script;
    int x = 320, y = 240;
    auto moveTo = [&](int tx, int ty) {
        if (tx != x) script += (tx > x ? "Right*" : "Left*") + std::to_string(std::abs(tx - x) / 10) + " ";
        if (ty != y) script += (ty > y ? "Down*" : "Up*") + std::to_string(std::abs(ty - y) / 10) + " ";
        x = tx;
        y = ty;
    };
    for (int i = 0; i < 200; ++i) {
        const int left = 20 + 30 * (i % 20), top = 20 + 40 * (i / 20);
        moveTo(left, top);
        if (i == 0) script += "@shot start.png ";  // where the first step's key comes
        script += "\"p\" ";
        moveTo(left + 20, top + 20);
        script += "\"p\" ";
        moveTo(left + 10, top + 30);
        script += "\"p\" \"c\"\n";
    }
    for (int i = 0; i < 200; ++i) script += "\"e\" PgDn*" + std::to_string(i) + " Right \"" + std::to_string(i % 10) + "\" Esc\n";
    const vt::Run run = vt::runHeadless(box, script + "Undo*1000 @shot undone.png Undo @shot once-more.png");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto start = vt::readShot(box.dir + "/start.png"), undone = vt::readShot(box.dir + "/undone.png");
    ASSERT_FALSE(start.empty());
    EXPECT_TRUE(start == undone);
    EXPECT_TRUE(undone == vt::readShot(box.dir + "/once-more.png"));
}

}  // namespace
