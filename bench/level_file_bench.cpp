// A full level (200 boxes of kinds 3 and 5, 200 points of kind 4) read and
// saved, beside the plain I/O that any reader and any durable save must do.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/full_level.h"
#include "levelfile/level_file.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::string s;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

void BM_ReadFullLevel(benchmark::State& state) {
    fullLevel(state.range(0) != 0);
    for (auto _ : state) levelfile::readLevelFile();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fileBytes(levelfile::levelFileName()).size()));
}

void BM_ReadFloor(benchmark::State& state) {
    fullLevel();
    const std::string path = levelfile::levelFileName();
    for (auto _ : state) benchmark::DoNotOptimize(fileBytes(path));
}

void BM_SaveFullLevel(benchmark::State& state) {
    fullLevel(state.range(0) != 0);
    for (auto _ : state) levelfile::writeLevelFile();
}

// Write, flush to disk and rename: what a save that cannot lose the old file costs at least.
void BM_SaveFloor(benchmark::State& state) {
    fullLevel();
    const std::string path = levelfile::levelFileName();
    const std::string bytes = fileBytes(path);
    const std::string tmp = path + ".tmp";
    for (auto _ : state) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        std::rename(tmp.c_str(), path.c_str());
    }
}

}  // namespace

BENCHMARK(BM_ReadFullLevel)->Arg(0)->Arg(1);
BENCHMARK(BM_ReadFloor);
BENCHMARK(BM_SaveFullLevel)->Arg(0)->Arg(1);
BENCHMARK(BM_SaveFloor);
