#include "bench/soak.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "bench/full_level.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// Cursor keys, placements, property edits, saves and loads at random; the
// runner writes end.txt only when it got through all of them. Written as it
// is made: a million keys' script is never held whole.
void writeRandomSession(std::ostream& script, long keys, unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](auto& choices) { return choices[random() % choices.size()]; };
    const std::array<const char*, 4> arrows{"Up", "Down", "Left", "Right"};
    const std::array<const char*, 13> tools{"\"r\"", "\"l\"", "\"p\"", "\"d\"", "\"c\"", "\"0\"", "\"ß\"",
                                            "\"j\"", "\"+\"", "\"-\"", "Enter", "\"#\"", "\"R\""};
    const std::array<const char*, 10> editing{"PgUp", "PgDn", "Left", "Right", "\"o\"", "\"3\"", "\"7\"",
                                              "Backspace", "Backspace", "Delete"};
    // A hundred boxes and points first, so that no Delete empties a table
    // and lets the Escape after it end the session.
    script << "\"rr\"*100 \"c\"*100\n";
    long typed = 300;
    auto add = [&](const std::string& token) {
        script << token << ' ';
        ++typed;
    };
    while (typed < keys) {
        const unsigned roll = random() % 100;
        if (roll < 55) {
            add(pick(arrows));
        } else if (roll < 85) {
            add(pick(tools));
        } else if (roll < 97) {
            add("\"e\"");
            for (unsigned n = random() % 6; n > 0; --n) add(pick(editing));
            add("Esc");
        } else {
            add(roll < 99 ? "\"s\"" : "\"o\"");
            add("\"" + std::to_string(random() % 20) + "\"");
            add("Enter");
        }
        if (typed % 16 == 0) script << '\n';
    }
    script << "\n@text end.txt\n";
}

ProcessCost session(const std::string& binary, const std::string& dir, long keys) {
    {
        std::ofstream script(dir + "soak.keys", std::ios::binary);
        writeRandomSession(script, keys, 14);
    }
    fs::remove(dir + "end.txt");
    const ProcessCost cost = runProcess(binary, dir + "soak.keys", dir);
    if (!fs::exists(dir + "end.txt")) throw std::runtime_error("the soak session ended before its last key");
    return cost;
}

}  // namespace

Soak measureSoak(const std::string& headlessBinary) {
    // Each repetition in a directory of its own, with recovery copies and
    // backups of its own, so that each starts as the first did.
    const char* const stateBefore = std::getenv("XDG_STATE_HOME");
    const std::string keptState = stateBefore ? stateBefore : "";
    constexpr int repetitions = 3;
    std::vector<double> ten, hundred, million, growth;
    for (int r = 0; r < repetitions; ++r) {
        const std::string dir = benchDir() + "soak" + std::to_string(r) + "/";
        fs::create_directories(dir + "levels");
        setenv("XDG_STATE_HOME", (dir + "state").c_str(), 1);
        std::ofstream(dir + "config.dat", std::ios::binary) << '"' << dir << "levels/\"\r\n";
        ten.push_back(session(headlessBinary, dir, 10000).megabytes);
        hundred.push_back(session(headlessBinary, dir, 100000).megabytes);
        million.push_back(session(headlessBinary, dir, 1000000).megabytes);
        growth.push_back(million.back() / ten.back());
        fs::remove_all(dir);
    }
    if (stateBefore) setenv("XDG_STATE_HOME", keptState.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
    return {spreadOf(ten).median, spreadOf(hundred).median, spreadOf(million).median, spreadOf(growth), repetitions};
}

}  // namespace bench
