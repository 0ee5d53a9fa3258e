// Undo and redo through the runner: pages before and after each kind of step,
// the state a later key reveals, and saved bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

::testing::AssertionResult samePage(const Pixels& a, const Pixels& b) {
    if (a.empty() || a.size() != b.size()) return ::testing::AssertionFailure() << "a shot is missing";
    std::size_t differing = 0, first = 0;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) {
            ++differing;
            first = i;
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << first % 640 << ","
                                         << first / 640 << ": " << int{a[first]} << " against " << int{b[first]};
}

Pixels shot(const vt::Sandbox& box, const std::string& name) { return vt::readShot(box.dir + "/" + name + ".png"); }

// Level 999: a kind-1 box, a kind-3 box and a kind-1 point; level 12 another one.
void writeLevels(const vt::Sandbox& box) {
    box.writeLevel("999", vt::levelText({" 2  1  0 ", " 1  100  50  200  80  0 ", " 3  400  100  500  150  3  450  200  100 ",
                                        " 1  50  300 "}));
    box.writeLevel("12", vt::levelText({" 1  1  0 ", " 2  20  20  60  60  0 ", " 2  300  300 "}));
}

// Keys whose effect shows everything Undo must give back: the cursor, the
// colour, the fill mode and the pending placement in what they draw, the
// tables in what is saved.
const std::string probe = " Right*2 \"r\" Down*2 Right*3 \"r\" \"+\" Left \"l\" Up \"l\" \"j\" \"s\" \"77\" Enter ";

struct Probed {
    Pixels page;
    std::string saved;
};

Probed probed(const vt::Sandbox& box, const std::string& keys) {
    vt::Run run = vt::runHeadless(box, keys + probe);
    EXPECT_EQ(run.status, 0) << keys << "\n" << run.err;
    return {run.pixels, box.readLevel("77")};
}

void expectSame(const Probed& a, const Probed& b, const std::string& what) {
    EXPECT_TRUE(samePage(a.page, b.page)) << what;
    EXPECT_EQ(a.saved, b.saved) << what;
}

struct StepCase {
    const char* name;
    const char* before;  // keys that lead to the state the step starts from
    const char* step;    // the keys of one step of the main loop
};

const StepCase stepCases[] = {
    {"r, first press", "Right*2", "\"r\""},
    {"r, second press", "\"r\" Right*5 Down*3", "\"r\""},
    {"l, first press", "Left", "\"l\""},
    {"l, second press", "\"l\" Left*5 Up*3", "\"l\""},
    {"p, first press", "Down", "\"p\""},
    {"p, second press", "\"p\" Right*6 Down*4", "\"p\""},
    {"p, third press", "\"p\" Right*6 Down*4 \"p\" Left*2", "\"p\""},
    {"d, first press", "Up", "\"d\""},
    {"d, second press", "\"d\" Left*6 Down*4", "\"d\""},
    {"d, third press", "\"d\" Left*6 Down*4 \"d\" Up*8", "\"d\""},
    {"r filled", "\"R\" \"r\" Right*4 Down*3", "\"r\""},
    {"c", "Right", "\"c\""},
    {"0", "Right", "\"0\""},
    {"sharp s", "Right", "\"ß\""},
    {"j", "Right", "\"j\""},
    {"R", "\"c\" Right", "\"R\""},
    {"n", "Right", "\"n\""},
    {"o of another level", "\"c\" Right \"+\"", "\"o\" \"12\" Enter"},
    {"o of a missing level", "\"+\" Right Enter Right", "\"o\" \"404\" Enter"},
    {"# over a pixel plotted on a box", "Left*12 Up*16 Enter Right", "\"#\""},
    {"Enter", "Right*2 \"+\"", "Enter"},
    {"s with unordered corners", "\"p\" Left*3 Up*2 \"p\"", "\"s\" \"1234\" Enter"},
    {"a property editor visit", "Right", "\"e\" \"5\" PgDn Delete Esc"},
};

TEST(Undo, EachStepIsUndoneToThePageBeforeItsKeyAndRedoneToThePageAfter) {
    vt::Sandbox box;
    for (const StepCase& c : stepCases) {
        SCOPED_TRACE(c.name);
        writeLevels(box);
        const std::string before = c.before, step = c.step;
        vt::Run run = vt::runHeadless(
            box, before + " @shot before.png " + step + " @shot after.png Undo @shot undone.png Redo @shot redone.png");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(samePage(shot(box, "undone"), shot(box, "before"))) << "undone";
        EXPECT_TRUE(samePage(shot(box, "redone"), shot(box, "after"))) << "redone";
        expectSame(probed(box, before + " " + step + " Undo"), probed(box, before), "probed after Undo");
        expectSame(probed(box, before + " " + step + " Undo Redo"), probed(box, before + " " + step), "probed after Redo");
    }
}

TEST(Undo, KeysThatMadeNoStepAreUndoneWithTheStepBeforeThem) {
    vt::Sandbox box;
    writeLevels(box);
    vt::Run run = vt::runHeadless(box, "\"c\" Right @shot before.png \"p\" @shot after.png Down*3 \"+\" Left "
                                       "Undo @shot undone.png Right Redo @shot redone.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(samePage(shot(box, "undone"), shot(box, "before")));
    EXPECT_TRUE(samePage(shot(box, "redone"), shot(box, "after")));
    expectSame(probed(box, "\"c\" Right \"p\" Down*3 \"+\" Undo Right Redo"), probed(box, "\"c\" Right \"p\""), "redone");

    // Keys that change nothing but the cursor, the colour or the status line
    // are no steps: Undo after them takes back the point placed before.
    vt::Run start = vt::runHeadless(box, "");
    for (const char* keys : {"Right", "\"+\"", "\"-\"", "\"#\"", "Delete", "\"x\"", "\"e\" Esc", "\"s\" \"999\" Enter"}) {
        vt::Run run = vt::runHeadless(box, std::string("\"c\" ") + keys + " Undo");
        EXPECT_TRUE(samePage(run.pixels, start.pixels)) << keys;
        EXPECT_EQ(run.text, start.text) << keys;
    }
}

TEST(Undo, NothingToUndoOrRedoChangesNothing) {
    vt::Sandbox box;
    writeLevels(box);
    struct Case {
        const char* keys;
        const char* same;
    };
    for (const Case& c : {
             Case{"Undo", ""},  // not even the status line
             Case{"Redo Undo", ""},
             Case{"Right*3 Undo Redo", "Right*3"},
             Case{"Right \"c\" Left Undo Undo", "Right \"c\" Left Undo"},
             Case{"\"c\" Left \"c\" Redo", "\"c\" Left \"c\""},
         }) {
        vt::Run run = vt::runHeadless(box, c.keys);
        vt::Run same = vt::runHeadless(box, c.same);
        EXPECT_TRUE(samePage(run.pixels, same.pixels)) << c.keys;
        EXPECT_EQ(run.text, same.text) << c.keys;
        expectSame(probed(box, c.keys), probed(box, c.same), c.keys);
    }
}

TEST(Undo, ANewStepDropsWhatCouldBeRedone) {
    vt::Sandbox box;
    writeLevels(box);
    expectSame(probed(box, "\"c\" Right \"c\" Undo \"0\" Redo Redo"), probed(box, "\"c\" Right \"0\""), "redo after a new step");
    expectSame(probed(box, "\"c\" Right \"j\" Undo Undo \"R\" Redo"), probed(box, "\"R\""), "redo after undoing two");
}

TEST(Undo, KeysAreIgnoredInThePropertyEditorAndAtAQuestion) {
    vt::Sandbox box;
    writeLevels(box);
    expectSame(probed(box, "\"c\" \"e\" Undo \"5\" Redo Esc"), probed(box, "\"c\" \"e\" \"5\" Esc"), "property editor");
    expectSame(probed(box, "\"c\" \"s\" Undo \"4\" Redo \"2\" Enter"), probed(box, "\"c\" \"s\" \"42\" Enter"), "save question");
    EXPECT_TRUE(box.exists("levels/level42.dat"));
    expectSame(probed(box, "\"c\" \"o\" \"1\" Undo \"2\" Enter"), probed(box, "\"c\" \"o\" \"12\" Enter"), "open question");
}

TEST(Undo, TheLastThousandStepsAreKept) {
    vt::Sandbox box;
    // 1,001 switches of the fill mode; undoing 1,000 leaves the first, so boxes are filled.
    expectSame(probed(box, "\"R\"*1001 Undo*1000"), probed(box, "\"R\""), "1,000 undone");
}

TEST(Undo, TheLevelIsUnmodifiedOnceUndoneBackToWhatWasSaved) {
    // A run that ends with the level modified leaves a recovery copy; one that ends unmodified, none.
    struct Case {
        const char* keys;
        bool modified;
    };
    for (const Case& c : {
             Case{"\"c\" \"s\" \"5\" Enter Right \"j\" \"0\" Undo Undo", false},
             Case{"\"c\" \"s\" \"5\" Enter Right \"j\" \"0\" Undo", true},
             Case{"\"c\" \"s\" \"5\" Enter Right \"j\" Undo Redo", true},
             Case{"\"p\" Left*3 Up*2 \"p\" \"s\" \"5\" Enter Undo", false},  // the corners as they were before the save
             Case{"\"c\" \"s\" \"5\" Enter Undo Undo", true},  // not what was saved last, though what was loaded
             Case{"\"c\" Right \"c\" Undo Undo", false},
         }) {
        vt::Sandbox box;
        writeLevels(box);
        vt::Run run = vt::runHeadless(box, c.keys);
        ASSERT_EQ(run.status, 0) << c.keys << "\n" << run.err;
        int copies = 0;
        if (std::filesystem::exists(box.state + "/vexoedit"))
            for (const auto& e : std::filesystem::directory_iterator(box.state + "/vexoedit"))
                copies += e.path().filename().string().starts_with("recovery-");
        EXPECT_EQ(copies, c.modified ? 1 : 0) << c.keys;
    }
}

// One pass of the main loop in a random session and whether it makes a step.
struct Pass {
    std::string keys;
    bool step;
};

// Cursor moves and colour changes between box and point tools, "R", "n",
// "o" and property editor visits that delete an object, kept inside the level area
// and below the tables' limits by following the counts.
std::vector<Pass> randomSession(unsigned seed, int length) {
    std::mt19937 rng(seed);
    int x = 320, y = 240, boxes = 2, points = 1, phase = 0;
    std::vector<Pass> passes;
    const std::vector<std::string> boxKeys{"\"r\"", "\"l\"", "\"p\"", "\"d\""}, pointKeys{"\"c\"", "\"0\"", "\"ß\"", "\"j\""};
    while (static_cast<int>(passes.size()) < length) {
        unsigned roll = rng() % 100;
        if (roll < 45) {
            int dx = 0, dy = 0;
            switch (rng() % 4) {
            case 0: dx = 10; break;
            case 1: dx = -10; break;
            case 2: dy = 10; break;
            default: dy = -10; break;
            }
            if (x + dx < 0 || x + dx > 630 || y + dy < 0 || y + dy > 420) continue;
            x += dx;
            y += dy;
            passes.push_back({dx > 0 ? "Right" : dx < 0 ? "Left" : dy > 0 ? "Down" : "Up", false});
        } else if (roll < 50) {
            passes.push_back({rng() % 2 ? "\"+\"" : "\"-\"", false});
        } else if (roll < 72) {
            const std::string key = boxKeys[rng() % boxKeys.size()];
            const bool threePresses = key == "\"p\"" || key == "\"d\"";
            if (phase == 0) {
                ++boxes;
                phase = 1;
            } else if (phase == 1) {
                phase = threePresses ? 2 : 0;
            } else {
                phase = 0;
            }
            passes.push_back({key, true});
        } else if (roll < 88) {
            ++points;
            passes.push_back({pointKeys[rng() % pointKeys.size()], true});
        } else if (roll < 92) {
            passes.push_back({"\"R\"", true});
        } else if (roll < 94) {
            if (boxes + points == 0) continue;
            boxes = points = 0;
            passes.push_back({"\"n\"", true});
        } else if (roll < 96) {
            // Level 12 in place of the whole level; a box being placed stays so.
            boxes = points = 1;
            passes.push_back({"\"o\" \"12\" Enter", true});
        } else {
            if (boxes + points == 0) continue;
            int& count = boxes > 0 ? boxes : points;
            --count;
            // Deleting the table's only object ends the editor by itself.
            passes.push_back({"\"e\" PgDn Backspace \"7\" Delete" + std::string(count > 0 ? " Esc" : ""), true});
        }
    }
    return passes;
}

TEST(Undo, ALongRandomSessionIsUndoneToItsStartAndRedoneToItsEnd) {
    vt::Sandbox box;
    writeLevels(box);
    const std::vector<Pass> passes = randomSession(12, 250);
    std::vector<std::size_t> steps;  // pass numbers, 1-based, of the passes that make steps
    std::string session = "@shot k0.png\n", keys;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        session += passes[i].keys + " @shot k" + std::to_string(i + 1) + ".png\n";
        keys += passes[i].keys + "\n";
        if (passes[i].step) steps.push_back(i + 1);
    }
    ASSERT_GT(steps.size(), 100u);
    std::string unwind;
    for (std::size_t n = 1; n <= steps.size() + 1; ++n) unwind += "Undo @shot u" + std::to_string(n) + ".png\n";
    for (std::size_t n = 1; n <= steps.size() + 1; ++n) unwind += "Redo @shot r" + std::to_string(n) + ".png\n";
    vt::Run run = vt::runHeadless(box, session + unwind);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::size_t m = steps.size();
    for (std::size_t n = 1; n <= m; ++n) {
        const std::size_t undone = steps[m - n];  // the n-th Undo takes back this pass
        ASSERT_TRUE(samePage(shot(box, "u" + std::to_string(n)), shot(box, "k" + std::to_string(undone - 1))))
            << "Undo " << n << " of pass " << undone << ": " << passes[undone - 1].keys;
    }
    EXPECT_TRUE(samePage(shot(box, "u" + std::to_string(m + 1)), shot(box, "u" + std::to_string(m))));
    for (std::size_t n = 1; n <= m; ++n)
        ASSERT_TRUE(samePage(shot(box, "r" + std::to_string(n)), shot(box, "k" + std::to_string(steps[n - 1]))))
            << "Redo " << n << " of pass " << steps[n - 1] << ": " << passes[steps[n - 1] - 1].keys;
    EXPECT_TRUE(samePage(shot(box, "r" + std::to_string(m + 1)), shot(box, "r" + std::to_string(m))));

    std::string redone = keys;
    for (std::size_t n = 0; n < m; ++n) redone += "Undo\n";
    for (std::size_t n = 0; n < m; ++n) redone += "Redo\n";
    vt::runHeadless(box, redone + "\"s\" \"77\" Enter");
    const std::string afterRedo = box.readLevel("77");
    vt::runHeadless(box, keys + "\"s\" \"77\" Enter");
    EXPECT_EQ(afterRedo, box.readLevel("77"));
}

}  // namespace
