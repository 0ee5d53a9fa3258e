// vexolevel render, check and json of a full level as whole processes,
// started in turn with the floor program doing the least each must do.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "bench/full_level.h"
#include "bench/interleaved.h"
#include "bench/whole_process.h"
#include "core/startup.h"
#include "platform/page.h"

namespace bench {

namespace {

using Command = std::vector<std::string>;

// Wall time, ours and the floor in turn (which goes first alternates). A
// round starts each three times and keeps the shortest: on a loaded machine
// what a start costs is its time without the waits other processes add.
Paired processesInTurn(const Command& ours, const Command& floor, int rounds = 61) {
    constexpr int tries = 3;
    runCommand(ours);
    runCommand(floor);
    // Round i's starts are the tries from i * tries on, the order turning at each.
    const InTurn<double> t = inTurn(rounds * tries, [&] { return runCommand(ours); }, [&] { return runCommand(floor); });
    std::vector<double> o, f;
    for (int i = 0; i < rounds; ++i) {
        const auto shortest = [i](const std::vector<double>& v) {
            return *std::min_element(v.begin() + i * tries, v.begin() + (i + 1) * tries) * 1e9;
        };
        o.push_back(shortest(t.ours));
        f.push_back(shortest(t.floor));
    }
    return pairedOf(o, f);
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

std::vector<PairedRow> levelToolRows() {
    fullLevel();
    const std::string dir = benchDir(), level = dir + "level1.dat", raw = dir + "page.raw";
    // The floor is handed the page the editor draws, so that it only writes it.
    platform::resetPage();
    core::drawLevelPage();
    {
        std::ofstream out(raw, std::ios::binary);
        for (const std::uint32_t rgb : platform::palette)
            out << static_cast<char>(rgb >> 16) << static_cast<char>(rgb >> 8) << static_cast<char>(rgb);
        out.write(reinterpret_cast<const char*>(platform::page.pixels.data()), platform::page.pixels.size());
    }
    const std::string tool = VEXO_LEVEL_BIN, floor = VEXO_LEVEL_FLOOR_BIN;
    runCommand({tool, "render", level, dir + "ours.png"});
    runCommand({floor, "render", level, raw, dir + "floor.png"});
    const bool samePng = bytesOf(dir + "ours.png") == bytesOf(dir + "floor.png");
    std::vector<PairedRow> rows;
    rows.push_back({"`vexolevel render` of a full level, whole process, wall time",
                    std::string("a C++ program that reads the file and writes ") +
                        (samePng ? "the same PNG" : "a PNG (not the same bytes!)") + " with libpng",
                    1.5, processesInTurn({tool, "render", level, dir + "ours.png"},
                                         {floor, "render", level, raw, dir + "floor.png"})});
    for (const char* verb : {"check", "json"})
        rows.push_back({std::string("`vexolevel ") + verb + "` of a full level, whole process, wall time",
                        "a C++ program that only reads the file", 1.5,
                        processesInTurn({tool, verb, level}, {floor, "read", level})});
    return rows;
}

}  // namespace bench
