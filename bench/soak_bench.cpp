// A long session through the headless runner: 1,000,000 random keys of a
// designer's mix (cursor, placements, property edits, saves and loads)
// against 10,000 keys of the same mix. Peak memory must not grow with the
// length of the session (goal: within 10 %). A run of 100,000 keys beside
// them shows what bounded stores (the undo history) take once they are full.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// The script of `keys` keys; the runner writes end.txt only when it got
// through all of them.
std::string randomSession(long keys, unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](auto& choices) { return choices[random() % choices.size()]; };
    const std::array<const char*, 4> arrows{"Up", "Down", "Left", "Right"};
    const std::array<const char*, 13> tools{"\"r\"", "\"l\"", "\"p\"", "\"d\"", "\"c\"", "\"0\"", "\"ß\"",
                                            "\"j\"", "\"+\"", "\"-\"", "Enter", "\"#\"", "\"R\""};
    const std::array<const char*, 10> editing{"PgUp", "PgDn", "Left", "Right", "\"o\"", "\"3\"", "\"7\"",
                                              "Backspace", "Backspace", "Delete"};
    // A hundred boxes and points first, so that no Delete empties a table
    // and lets the Escape after it end the session.
    std::string script = "\"rr\"*100 \"c\"*100\n";
    long typed = 300;
    auto add = [&](const std::string& token) {
        script += token;
        script += ' ';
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
        if (typed % 16 == 0) script += '\n';
    }
    return script + "\n@text end.txt\n";
}

struct Measured {
    long peakKilobytes = 0;
    bool completed = false;
};

Measured runSession(const fs::path& dir, long keys) {
    {
        std::ofstream(dir / "session.keys") << randomSession(keys, 14);
    }
    fs::remove(dir / "end.txt");
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(VEXO_HEADLESS_BIN, VEXO_HEADLESS_BIN, "session.keys", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return {usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(dir / "end.txt")};
}

void BM_SoakPeakMemory(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("vexo-soak-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "config.dat") << '"' << (dir / "levels").string() << "/\"\r\n";
    Measured shortRun, middleRun, longRun;
    double longSeconds = 0;
    for (auto _ : state) {
        shortRun = runSession(dir, 10000);
        middleRun = runSession(dir, 100000);
        const auto start = std::chrono::steady_clock::now();
        longRun = runSession(dir, 1000000);
        longSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    fs::remove_all(dir);
    if (!shortRun.completed || !middleRun.completed || !longRun.completed)
        state.SkipWithError("a session did not get through its keys");
    const auto megabytes = [](const Measured& m) { return static_cast<double>(m.peakKilobytes) / 1024; };
    state.counters["peak_10k_keys_MB"] = megabytes(shortRun);
    state.counters["peak_100k_keys_MB"] = megabytes(middleRun);
    state.counters["peak_1M_keys_MB"] = megabytes(longRun);
    state.counters["growth_pct"] = 100.0 * (megabytes(longRun) / megabytes(shortRun) - 1);
    state.counters["growth_after_100k_pct"] = 100.0 * (megabytes(longRun) / megabytes(middleRun) - 1);
    state.counters["goal_pct"] = 10;
    state.counters["us_per_key_1M"] = longSeconds * 1e6 / 1e6;
}

}  // namespace

BENCHMARK(BM_SoakPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);
