// What keeping unsaved work costs a key: the check whether the full level is
// modified (the window title asks it at every key), and the recovery copy
// written at a pause.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/full_level.h"
#include "core/modified.h"
#include "core/recovery.h"
#include "model/model.h"

namespace {

// A key that changes nothing of the level: arrows, colours, the status line.
void BM_ModifiedCheckUnchangedLevel(benchmark::State& state) {
    fullLevel();
    core::markUnmodified();
    for (auto _ : state) benchmark::DoNotOptimize(core::levelModified());
}

// A key that changed the level: the bytes of a save are made again.
void BM_ModifiedCheckChangedLevel(benchmark::State& state) {
    fullLevel();
    core::markUnmodified();
    for (auto _ : state) {
        model::level.boxes.x1[1] = model::level.boxes.x1[1] + 1;
        benchmark::DoNotOptimize(core::levelModified());
    }
}

// The recovery copy of a pause after a change, synced to disk.
void BM_RecoveryCopyAfterAChange(benchmark::State& state) {
    setenv("XDG_STATE_HOME", benchDir().c_str(), 1);
    fullLevel();
    core::markUnmodified();
    core::startKeepingRecovery("vexoedit_bench");
    for (auto _ : state) {
        model::level.boxes.x1[1] = model::level.boxes.x1[1] + 1;
        core::keepRecoveryCurrent();
    }
    model::level.boxCount = 0;
    core::markUnmodified();
    core::keepRecoveryCurrent();  // removes the copy
    core::endKeepingRecovery();
}

}  // namespace

BENCHMARK(BM_ModifiedCheckUnchangedLevel);
BENCHMARK(BM_ModifiedCheckChangedLevel);
BENCHMARK(BM_RecoveryCopyAfterAChange);
