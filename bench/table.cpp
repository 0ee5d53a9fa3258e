// make bench: every figure beside its floor, as one table. The rows timed in
// turn (interleaved.h), the whole processes and the soak say how they are
// timed; the other benchmarks run 9 times each, and the table shows their
// medians of CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/full_level.h"
#include "bench/interleaved.h"
#include "bench/soak.h"
#include "bench/whole_process.h"

namespace {

// Collects results instead of printing them: main looks up the medians by name once all benchmarks
// have run.
struct Medians : benchmark::BenchmarkReporter {
    std::map<std::string, double> ns;
    std::map<std::string, benchmark::UserCounters> counters;
    // Returning false here would stop the library from running the benchmarks.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) std::fprintf(stderr, "%s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
            // The library makes a median only from two or more repetitions, so with
            // --benchmark_repetitions=1 nothing is stored and the rows that depend on it are left
            // out.
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            // Built from function and arguments alone, because the full name also carries settings
            // such as "/iterations:1". BM_UndoRedoKey with argument 0 becomes "BM_UndoRedoKey/0".
            const std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            // The reported time is in the benchmark's own unit and the multiplier is that unit's
            // count per second: 2.5 µs becomes 2.5 * 1e9 / 1e6 = 2500 ns.
            ns[name] = r.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            counters[name] = r.counters;
        }
    }
};

// Here ours and floor are keys into Medians::ns, while figure and floorName are text for the
// table.
struct Row {
    const char* figure;
    const char* ours;
    const char* floor;
    const char* floorName;
    double goal;  // largest ratio that meets it
};

// Ours and floor name the same value set in each number row, so that the ratio compares equal
// work. The save is measured against itself in an emptier directory.
const Row rows[] = {
    {"`formatNumber`, every magnitude", "formatNumber/every", "snprintfFloor/every", "`snprintf(\"%.7G\")`", 1.0},
    {"`formatNumber`, values in [-10,000, 10,000)", "formatNumber/editor", "snprintfFloor/editor", "`snprintf(\"%.7G\")`", 1.0},
    {"`formatNumber`, whole numbers", "formatNumber/whole", "snprintfFloor/whole", "`snprintf(\"%.7G\")`", 1.0},
    {"`formatNumber`, exact ties", "formatNumber/ties", "snprintfFloor/ties", "`snprintf(\"%.7G\")`", 2.0},
    {"`printForm`, every magnitude", "printForm/every", "snprintfFloor/every", "`snprintf(\"%.7G\")`", 1.0},
    {"`printForm`, values in [-10,000, 10,000)", "printForm/editor", "snprintfFloor/editor", "`snprintf(\"%.7G\")`", 1.0},
    {"save with its backup, beside 10,000 files and 40,000 backups of other levels, CPU (tmpfs)",
     "saveWithBackup/crowded", "saveWithBackup/alone", "the same save, nothing beside it", 1.2},
};

// Figures without a floor of their own, shown for what they cost: a time,
// or a counter the benchmark reports.
struct Figure {
    const char* figure;
    const char* ours;
    // Null shows the CPU time. Otherwise it must be the exact name of a counter the benchmark
    // sets, and unit must be given too.
    const char* counter;
    const char* unit;
};

const Figure figures[] = {
    {"modified check at a key, level unchanged", "BM_ModifiedCheckUnchangedLevel", nullptr, nullptr},
    {"modified check at a key, level changed", "BM_ModifiedCheckChangedLevel", nullptr, nullptr},
    {"recovery copy after a change", "BM_RecoveryCopyAfterAChange", nullptr, nullptr},
    {"save with its backup, nothing beside it, CPU (tmpfs)", "saveWithBackup/alone", nullptr, nullptr},
    {"plain durable write of the same bytes (write, fsync, rename, fsync of the directory), CPU (tmpfs)", "plainDurableWrite", nullptr, nullptr},
    {"Undo or Redo key, a changed value", "BM_UndoRedoKey/0", nullptr, nullptr},
    {"Undo or Redo key, \"n\" undone", "BM_UndoRedoKey/1", nullptr, nullptr},
    {"\"#\" key on a full level", "BM_RedrawKey", nullptr, nullptr},
    {"undo history's look at the page, every row written", "BM_LookAtThePage/0", nullptr, nullptr},
    {"undo history's look at the page, cursor key", "BM_LookAtThePage/1", nullptr, nullptr},
    {"undo history of 1,000 ordinary steps", "BM_HistoryOfAThousandOrdinarySteps", "MB", "MB"},
};

// The unit is chosen before rounding: 1000 ns gives "1.00 µs", but 999.96 ns still prints as
// "1000.0 ns".
std::string timeText(double ns) {
    char buf[32];
    if (ns < 1e3) std::snprintf(buf, sizeof buf, "%.1f ns", ns);
    else if (ns < 1e6) std::snprintf(buf, sizeof buf, "%.2f µs", ns / 1e3);
    else std::snprintf(buf, sizeof buf, "%.2f ms", ns / 1e6);
    return buf;
}

// A median ratio and its spread: "0.80 (0.73-0.85)".
std::string ratioText(double median, double low, double high) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f (%.2f-%.2f)", median, low, high);
    return buf;
}

// The caller decides whether the goal is met, because some goals are ratios and others absolute
// differences.
void printRow(const std::string& figure, const std::string& ours, const std::string& floor, const std::string& ratio,
              const std::string& goal, bool meets) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.c_str(), ours.c_str(), floor.c_str(), ratio.c_str(), goal.c_str(),
                meets ? "meets" : "**misses**");
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults first, so that options given override them.
    std::string repetitions = "--benchmark_repetitions=9", minTime = "--benchmark_min_time=0.05";
    // The library takes the program name from the first entry, so the defaults go after it. The
    // pointers lead into the two strings above, which must stay alive and unchanged while args is
    // used.
    std::vector<char*> args{argv[0], repetitions.data(), minTime.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    // --paired-only: only the rows timed in turn with their floors, which take seconds.
    const auto paired = std::find_if(args.begin(), args.end(), [](const char* a) { return std::string(a) == "--paired-only"; });
    // Kept as a bool because the erase below invalidates the iterator.
    const bool pairedOnly = paired != args.end();
    // The flag is this program's own, so it is taken out before the library parses the rest.
    if (pairedOnly) args.erase(paired);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    // Recovery copies and backups of the editors run here stay in the scratch directory.
    setenv("XDG_STATE_HOME", (benchDir() + "state").c_str(), 1);
    std::printf("| figure | ours | floor | ratio | goal | |\n|---|---|---|---|---|---|\n");
    // The order of these calls is the order of the rows in the table.
    std::vector<bench::PairedRow> pairedRows = bench::renderRows();
    for (bench::PairedRow& r : bench::parseRows()) pairedRows.push_back(r);
    pairedRows.push_back(bench::propertyKeyRow());
    for (bench::PairedRow& r : bench::levelFileRows()) pairedRows.push_back(r);
    pairedRows.push_back(bench::saveCallsRow());
    for (bench::PairedRow& r : bench::levelToolRows()) pairedRows.push_back(r);
    for (const bench::PairedRow& r : pairedRows) {
        char goal[16];
        std::snprintf(goal, sizeof goal, "≤ %.1f ×", r.goal);
        // The verdict uses the unrounded ratio, so 1.004 prints as 1.00 and still misses a goal of
        // 1.0.
        printRow(r.figure, timeText(r.paired.oursNs), timeText(r.paired.floorNs) + " " + r.floorName,
                 ratioText(r.paired.ratio, r.paired.lowRatio, r.paired.highRatio), goal, r.paired.ratio <= r.goal);
    }
    if (pairedOnly) return 0;
    // The soak first: the longest part, started from the small launcher, so
    // that what this process holds does not count in its peaks.
    std::fprintf(stderr, "measuring (about two minutes)...\n");
    const bench::Soak soak = bench::measureSoak(VEXO_HEADLESS_BIN);
    Medians medians;
    // Passing a reporter replaces the library's console output, which would otherwise land in the
    // middle of the table.
    benchmark::RunSpecifiedBenchmarks(&medians);
    for (const Row& r : rows) {
        // A benchmark excluded by --benchmark_filter has no median, and its row is skipped. The
        // check must come before the lookups, since operator[] would insert a zero and the ratio
        // would divide by it.
        if (!medians.ns.count(r.ours) || !medians.ns.count(r.floor)) continue;
        const double ours = medians.ns[r.ours], floor = medians.ns[r.floor];
        char ratio[16], goal[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", ours / floor);
        std::snprintf(goal, sizeof goal, "≤ %.1f ×", r.goal);
        printRow(r.figure, timeText(ours), timeText(floor) + " " + r.floorName, ratio, goal, ours / floor <= r.goal);
    }

    for (const Figure& f : figures) {
        if (!medians.ns.count(f.ours)) continue;
        std::string ours = timeText(medians.ns[f.ours]);
        if (f.counter) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f %s", static_cast<double>(medians.counters[f.ours][f.counter]), f.unit);
            ours = buf;
        }
        // The blank cells keep the six columns; without a floor there is no ratio or verdict to
        // show.
        std::printf("| %s | %s | — | | | |\n", f.figure, ours.c_str());
    }

    // The row titles below spell this number out, so change them together.
    constexpr int keys = 100000;
    const bench::WholeProcess p = bench::measureWholeProcess(VEXO_HEADLESS_BIN, keys);
    char ours[32], floor[48], spread[48];
    std::snprintf(ours, sizeof ours, "+%.3f s", p.extraSeconds.median);
    std::snprintf(floor, sizeof floor, "%.3f s the same runner on an empty script", p.empty.seconds);
    std::snprintf(spread, sizeof spread, "(+%.3f to +%.3f)", p.extraSeconds.low, p.extraSeconds.high);
    // The goal is a difference in seconds, not a ratio. printRow copies its arguments into
    // strings, so the buffers can be filled again for the memory row.
    printRow("100,000-key headless session, time", ours, floor, spread, "< 0.15 s more", p.extraSeconds.median < 0.15);
    std::snprintf(ours, sizeof ours, "+%.1f MB", p.extraMegabytes.median);
    std::snprintf(floor, sizeof floor, "%.1f MB the same runner on an empty script", p.empty.megabytes);
    std::snprintf(spread, sizeof spread, "(+%.1f to +%.1f)", p.extraMegabytes.low, p.extraMegabytes.high);
    printRow("100,000-key headless session, peak memory", ours, floor, spread, "< 2 MB more", p.extraMegabytes.median < 2);

    std::snprintf(ours, sizeof ours, "%.1f MB", soak.million);
    char soakFloor[64];
    std::snprintf(soakFloor, sizeof soakFloor, "%.1f MB after 10,000 keys (%.1f MB after 100,000)", soak.tenThousand,
                  soak.hundredThousand);
    // The growth is the median of each repetition's own ratio, not the quotient of the medians
    // printed beside it. Peaks of 10, 10, 12 and then 11, 10.5, 12 MB give 1.05, though the
    // medians 11 and 10 would suggest 1.1.
    printRow("1,000,000 random keys, peak memory", ours, soakFloor,
             ratioText(soak.growth.median, soak.growth.low, soak.growth.high), "≤ 1.1 ×", soak.growth.median <= 1.1);
    // A missed goal shows only in the table; the exit status stays 0.
    return 0;
}
