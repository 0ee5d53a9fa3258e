#pragma once
// A figure and its floor timed in turn in one process: on a loaded machine
// the two then share whatever the others leave them, and the ratio of each
// round is what counts. Times are the thread's CPU time.
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Paired {
    double oursNs, floorNs;          // medians of one call
    double ratio, lowRatio, highRatio;  // median of the rounds' ratios, and their quartiles
};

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
