// vexolevel render, check and json of a full level as whole processes,
// started in turn with the floor program doing the least each must do.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "bench/full_level.h"
#include "bench/interleaved.h"
#include "core/startup.h"
#include "platform/page.h"

namespace bench {

namespace {

using Command = std::vector<std::string>;

double runSeconds(const Command& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid)
        throw std::runtime_error("cannot run " + command[0]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command[0] + " " + command[1] + " failed");
    return seconds;
}

double at(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

// Wall time, ours and the floor in turn (which goes first alternates). A
// round starts each three times and keeps the shortest: on a loaded machine
// what a start costs is its time without the waits other processes add.
Paired processesInTurn(const Command& ours, const Command& floor, int rounds = 61) {
    constexpr int tries = 3;
    runSeconds(ours);
    runSeconds(floor);
    std::vector<double> o, f, r;
    for (int i = 0; i < rounds; ++i) {
        double a = 1e9, b = 1e9;
        for (int k = 0; k < tries; ++k) {
            if ((i + k) % 2) {
                a = std::min(a, runSeconds(ours));
                b = std::min(b, runSeconds(floor));
            } else {
                b = std::min(b, runSeconds(floor));
                a = std::min(a, runSeconds(ours));
            }
        }
        o.push_back(a * 1e9);
        f.push_back(b * 1e9);
        r.push_back(a / b);
    }
    return {at(o, 0.5), at(f, 0.5), at(r, 0.5), at(r, 0.25), at(r, 0.75)};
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
    runSeconds({tool, "render", level, dir + "ours.png"});
    runSeconds({floor, "render", level, raw, dir + "floor.png"});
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
