#pragma once
// A figure and its floor timed in turn in one process: on a loaded machine
// the two then share whatever the others leave them, and the ratio of each
// round is what counts. Times are the thread's CPU time.
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The median of some figures and their quartiles, taken outward (of three,
// their range).
struct Spread {
    double median, low, high;
};
Spread spreadOf(std::vector<double> values);

// What ours() and floor() gave, round by round.
template <class T>
struct InTurn {
    std::vector<T> ours, floor;
};

// `rounds` rounds of ours() and floor(): the floor goes first in even
// rounds, ours in odd ones.
template <class Ours, class Floor>
auto inTurn(int rounds, Ours ours, Floor floor) {
    InTurn<decltype(ours())> t;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2) {
            t.ours.push_back(ours());
            t.floor.push_back(floor());
        } else {
            t.floor.push_back(floor());
            t.ours.push_back(ours());
        }
    }
    return t;
}

struct Paired {
    double oursNs, floorNs;          // medians of one call
    double ratio, lowRatio, highRatio;  // median of the rounds' ratios, and their quartiles
};

// The figures of rounds in turn, in ns, and their ratios round by round.
Paired pairedOf(const std::vector<double>& oursNs, const std::vector<double>& floorNs);

// `rounds` rounds; each times a batch of calls of ours and of floor (which
// goes first alternates), batches sized to take about `batchNs`.
Paired timePaired(const std::function<void()>& ours, const std::function<void()>& floor, int rounds = 41,
                  double batchNs = 2e5);

// A figure that makes a batch of its calls itself, `run(calls)`, after
// `ready()`, which is not timed: one that must be brought into its state
// before each batch.
struct Batched {
    std::function<void(int calls)> run;
    std::function<void()> ready = [] {};
};
Paired timePaired(const Batched& ours, const Batched& floor, int rounds = 41, double batchNs = 2e5);

// A row of the table measured so.
struct PairedRow {
    std::string figure, floorName;
    double goal;  // largest ratio that meets it
    Paired paired;
};

// The renderer's rows: see render_bench.cpp.
std::vector<PairedRow> renderRows();
// parseNumber beside std::from_chars on three sets of texts: see number_bench.cpp.
std::vector<PairedRow> parseRows();
// A full level read and saved beside plain readers and writers: see level_file_bench.cpp.
std::vector<PairedRow> levelFileRows();
// One property-editor key beside one arrow key: see editor_keys_bench.cpp.
PairedRow propertyKeyRow();
// A save's system calls beside the plain durable write: see crowded_save_bench.cpp.
PairedRow saveCallsRow();
// vexolevel's verbs as whole processes beside a floor program: see level_tool_bench.cpp.
std::vector<PairedRow> levelToolRows();

}  // namespace bench
