// One key of the property editor beside one arrow key of the main loop, on
// a full level: each benchmark iteration is the editor's handling of a key.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/full_level.h"
#include "core/startup.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/keyboard.h"

namespace {

namespace key = platform::key;

// Hands out the opening keys untimed, then the cycle, one per iteration.
struct BenchKeyboard : platform::Keyboard {
    benchmark::State& state;
    std::vector<std::string> opening, cycle;
    std::size_t next = 0;
    BenchKeyboard(benchmark::State& s, std::vector<std::string> o, std::vector<std::string> c)
        : state(s), opening(std::move(o)), cycle(std::move(c)) {}
    std::string waitKey() override {
        if (next < opening.size()) return opening[next++];
        if (!state.KeepRunning()) throw platform::InputEnded{};
        return cycle[next++ % cycle.size()];
    }
};

// The editor started where config.dat names the scratch directory, with
// the full level as level 999.
void runKeys(benchmark::State& state, std::vector<std::string> opening, std::vector<std::string> cycle) {
    fullLevel();
    model::editor.levelNum = "999";
    levelfile::writeLevelFile();
    const std::string dir = benchDir();
    std::ofstream(dir + "config.dat", std::ios::binary) << '"' << dir << "\"\r\n";
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    BenchKeyboard keyboard(state, std::move(opening), std::move(cycle));
    platform::useKeyboard(keyboard);
    core::runEditor({});
    std::filesystem::current_path(back);
}

void arrowKey(benchmark::State& state) { runKeys(state, {}, {key::right, key::down, key::left, key::up}); }

// Moving between fields and objects and changing values, each change undone.
void propertyKey(benchmark::State& state) {
    runKeys(state, {"e"}, {key::right, "5", key::backspace, key::pgDn, key::right, "7", key::backspace, key::pgUp, key::left, key::left});
}

}  // namespace

BENCHMARK(arrowKey);
BENCHMARK(propertyKey);
