// The editor's whole save (the backup of the version it replaces, then the
// level) beside 10,000 unrelated files and 40,000 backups of other levels,
// against the same save where nothing else stands, and the plain durable
// write of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/full_level.h"
#include "bench/interleaved.h"
#include "core/backups.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/text_file.h"

namespace {

void touch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) ::close(fd);
}

// An install directory of its own in benchDir(); with crowded, 10,000 other
// files beside the level and 40,000 backups of 2,000 other levels.
std::string installDirectory(bool crowded) {
    const std::string dir = benchDir() + (crowded ? "crowded/" : "alone/");
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return dir;
    ::mkdir(dir.c_str(), 0700);
    if (!crowded) return dir;
    for (int i = 0; i < 10000; ++i) touch(dir + "other" + std::to_string(i) + ".txt");
    // Kept by the editor's own backups, 20 of each level.
    model::editor.installPath = dir;
    for (int level = 0; level < 2000; ++level) {
        const std::string path = dir + "level" + std::to_string(1000 + level) + ".dat";
        touch(path);
        for (int n = 0; n < core::backupsPerLevel; ++n) core::keepBackupOf(path, "other bytes");
    }
    return dir;
}

void saveWithBackup(benchmark::State& state, bool crowded) {
    fullLevel();
    const std::string dir = installDirectory(crowded);
    model::editor.installPath = dir;
    model::editor.levelNum.assign(1, '1');
    levelfile::writeLevelFile();
    float x = 0;
    for (auto _ : state) {
        // Other bytes each time, so each save keeps a backup; made once for
        // the backup's check and the file, as the editor's save makes them.
        model::level.boxes.x1[1] = ++x;
        const std::string bytes = levelfile::levelText(model::level);
        benchmark::DoNotOptimize(core::keepBackupOf(levelfile::levelFileName(), bytes));
        levelfile::writeLevelFileText(bytes);
    }
}

// Write, sync and rename of the same bytes: what any durable save costs.
void plainDurableWrite(benchmark::State& state) {
    fullLevel();
    const std::string text = levelfile::levelText(model::level);
    const std::string path = installDirectory(false) + "plain.dat";
    for (auto _ : state) durableWrite(path, text);
}

}  // namespace

namespace bench {

// The bytes made once: what is left of a save is its system calls.
PairedRow saveCallsRow() {
    fullLevel();
    const std::string text = levelfile::levelText(model::level);
    const std::string dir = benchDir() + "empty/";
    ::mkdir(dir.c_str(), 0700);
    const std::string level = dir + "level1.dat", plain = dir + "plain.dat";
    const Paired p = timePaired([&] { platform::writeFileAtomically(level, text); }, [&] { durableWrite(plain, text); });
    return {"save of a full level, system calls only, empty directory, CPU (tmpfs)",
            "plain durable write of the same bytes (temporary, write, fsync, rename, fsync of the directory)", 1.2, p};
}

}  // namespace bench

BENCHMARK_CAPTURE(saveWithBackup, alone, false);
BENCHMARK_CAPTURE(saveWithBackup, crowded, true);
BENCHMARK(plainDurableWrite);
