// The undo history: the memory that 1,000 steps of ordinary editing hold, and
// the time of an Undo or Redo key beside that of a "#" redraw of a full level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <sstream>
#include <string>

#include "app/headless/key_script.h"
#include "app/headless/script_keyboard.h"
#include "bench/full_level.h"
#include "core/startup.h"
#include "core/undo_history.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace {

// The current directory becomes benchDir(), with a config.dat naming it as
// the install directory, as the editor needs.
void enterBenchDir() {
    static bool entered = false;
    if (entered) return;
    const std::string config = benchDir() + "config.dat";
    std::FILE* f = std::fopen(config.c_str(), "wb");
    if (!f || std::fprintf(f, "\"%s\"\r\n", benchDir().c_str()) < 0 || std::fclose(f) != 0 || chdir(benchDir().c_str()) != 0)
        throw std::runtime_error("cannot set up " + benchDir());
    entered = true;
}

// Level 999 for the editor to open: the first boxes and points of the full level.
void writeStartLevel(int boxes, int points) {
    enterBenchDir();
    fullLevel();
    model::level.boxCount = static_cast<float>(boxes);
    model::level.pointCount = static_cast<float>(points);
    model::editor.levelNum.assign(3, '9');
    levelfile::writeLevelFile();
}

// Runs the editor in this process on the keys of a script; the history it
// leaves behind stays for the benchmark to look at.
void runSession(const std::string& script) {
    static int run = 0;
    // A state directory of its own, so that no run finds another's recovery copy.
    const std::string state = benchDir() + "state-" + std::to_string(++run);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    std::istringstream in(script);
    headless::ScriptKeyboard keyboard(in);
    platform::useKeyboard(keyboard);
    if (core::runEditor({}) != 0) throw std::runtime_error("the editor ended with an error");
}

// A designer at work on a level: boxes of every tool and size, points,
// changed values and deleted objects, an occasional filled box, plotted
// pixel or redraw, with the cursor moved between them. Gives at least
// `steps` keys that change the level.
std::string ordinaryEditing(int steps) {
    std::mt19937 rng(7);
    int x = 320, y = 240, made = 0, boxes = 40, points = 30;
    std::string keys;
    auto moveTo = [&](int tx, int ty) {
        tx = std::clamp(tx, 20, 620) / 10 * 10;
        ty = std::clamp(ty, 20, 410) / 10 * 10;
        if (tx != x) keys += (tx > x ? "Right*" : "Left*") + std::to_string(std::abs(tx - x) / 10) + " ";
        if (ty != y) keys += (ty > y ? "Down*" : "Up*") + std::to_string(std::abs(ty - y) / 10) + " ";
        x = tx;
        y = ty;
    };
    auto near = [&](int spread) { return static_cast<int>(rng() % static_cast<unsigned>(2 * spread + 1)) - spread; };
    while (made < steps) {
        const unsigned roll = rng() % 100;
        if (roll < 40 && boxes < 190) {
            const char* tool = std::array{"\"r\" ", "\"l\" ", "\"p\" ", "\"d\" "}[rng() % 4];
            if (rng() % 10 == 0) {
                keys += "\"R\" ";
                ++made;
            }
            moveTo(x + near(120), y + near(80));
            keys += tool;
            moveTo(x + 30 + static_cast<int>(rng() % 120), y + 10 + static_cast<int>(rng() % 60));
            keys += tool;
            made += 2;
            if (tool[1] == 'p' || tool[1] == 'd') {
                moveTo(x + near(100), y + near(60));
                keys += tool;
                ++made;
            }
            ++boxes;
        } else if (roll < 70 && points < 190) {
            moveTo(x + near(100), y + near(80));
            keys += std::array{"\"c\" ", "\"0\" ", "\"ß\" ", "\"j\" "}[rng() % 4];
            ++points;
            ++made;
        } else if (roll < 82) {
            // A changed coordinate: the object moves a little.
            keys += "\"e\" PgDn*" + std::to_string(rng() % 5) + " Right Backspace \"" + std::to_string(rng() % 10) + "\" Esc ";
            ++made;
        } else if (roll < 92) {
            keys += "\"e\" PgDn*" + std::to_string(rng() % 5) + " Delete Esc ";
            --boxes;
            ++made;
        } else if (roll < 96) {
            moveTo(x + near(50), y + near(50));
            keys += "\"+\" Enter ";
            ++made;
        } else {
            keys += "\"#\" ";
            ++made;
        }
        keys += "\n";
    }
    return keys;
}

void BM_HistoryOfAThousandOrdinarySteps(benchmark::State& state) {
    writeStartLevel(40, 30);
    const std::string script = ordinaryEditing(1100);
    for (auto _ : state) runSession(script);
    const double bytes = static_cast<double>(core::historyBytes());
    int steps = 0;
    while (core::undoStep()) ++steps;
    state.counters["steps"] = steps;
    state.counters["MB"] = bytes / 1e6;
    state.counters["MB_per_1000_steps"] = bytes / 1e6 * 1000 / steps;
}

// The full level, with one step of the kind given made on it:
// 0 a value changed in the property editor, 1 "n" clearing the page.
void fullLevelWithAStep(int kind) {
    writeStartLevel(model::maxBoxes, model::maxPoints);
    runSession(kind == 0 ? "Right \"e\" Right Backspace \"5\" Esc" : "Right \"n\"");
}

// Each iteration is one key: Undo and Redo by turns, with the look at the
// page that follows every key of the main loop.
void BM_UndoRedoKey(benchmark::State& state) {
    fullLevelWithAStep(static_cast<int>(state.range(0)));
    bool undo = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(undo ? core::undoStep() : core::redoStep());
        core::noteWait();
        undo = !undo;
    }
}

// "#" on the full level: the redraw and the same look at the page.
void BM_RedrawKey(benchmark::State& state) {
    fullLevelWithAStep(0);
    for (auto _ : state) {
        render::drawLevel();
        core::noteWait();
    }
}

// What the history costs every key of the main loop, step or not: 0 a key
// that wrote every row of the page, 1 a cursor move or colour change, which
// writes the status line and the cursor's row.
void BM_LookAtThePage(benchmark::State& state) {
    fullLevelWithAStep(0);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            platform::addRows(platform::page.rowsWritten, 0, platform::pageHeight - 1);
            core::noteWait();
        } else {
            platform::addRows(platform::page.rowsWritten, 0, platform::cellSize - 1);
            platform::addRows(platform::page.rowsWritten, 240, 240);
            core::noteCursorWait();
        }
    }
}

}  // namespace

BENCHMARK(BM_HistoryOfAThousandOrdinarySteps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookAtThePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
