// A full level read and saved, timed in turn with a plain strtof reader of the
// same bytes and an snprintf writer of the same numbers with the same durable save.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/full_level.h"
#include "bench/interleaved.h"
#include "levelfile/level_file.h"
#include "model/model.h"

namespace bench {

namespace {

// Every number of the level file read with strtof, as a reader that trusts
// its file would.
void strtofRead(const std::string& path) {
    std::array<float, 4096> numbers;
    std::array<char, 65536> buf;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const std::size_t n = std::fread(buf.data(), 1, buf.size() - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    std::size_t count = 0;
    for (char *p = buf.data(), *end; count < numbers.size(); p = end) {
        numbers[count] = std::strtof(p, &end);
        if (end == p) break;
        ++count;
    }
    benchmark::DoNotOptimize(numbers.data());
    benchmark::DoNotOptimize(count);
}

// The numbers of the level in file order.
std::vector<float> fileNumbers() {
    std::vector<float> v{model::level.boxCount, model::level.pointCount, model::level.extraHeader};
    for (int i = 1; i <= model::maxBoxes; ++i) {
        const auto& b = model::level.boxes;
        v.insert(v.end(), {b.kind[i], b.x1[i], b.y1[i], b.x2[i], b.y2[i], b.time[i], b.auxX[i], b.auxY[i]});
        v.push_back(b.kind[i] == 3 ? b.speed[i] : model::get(b.tag, i));
    }
    for (int j = 1; j <= model::maxPoints; ++j) {
        const auto& p = model::level.points;
        v.insert(v.end(), {p.kind[j], p.x[j], p.y[j], model::get(p.radius, j), model::get(p.jForce, j)});
    }
    return v;
}

void snprintfWrite(const std::string& path, const std::vector<float>& numbers) {
    std::string text;
    char buf[32];
    for (float v : numbers) text.append(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.7G ", static_cast<double>(v))));
    durableWrite(path, text);
}

PairedRow readRow(const char* figure, bool fractions) {
    fullLevel(fractions);
    const std::string path = levelfile::levelFileName();
    return {figure, "plain `strtof` reader", 1.0,
            timePaired([] { levelfile::readLevelFile(); }, [&] { strtofRead(path); })};
}

PairedRow saveRow(const char* figure, bool fractions) {
    fullLevel(fractions);
    const std::string path = levelfile::levelFileName();
    const std::vector<float> numbers = fileNumbers();
    return {figure, "`snprintf` writer", 1.0,
            timePaired([] { levelfile::writeLevelFile(); }, [&] { snprintfWrite(path, numbers); })};
}

}  // namespace

std::vector<PairedRow> levelFileRows() {
    return {readRow("read a full level, whole numbers", false),
            readRow("read a full level, with fractions", true),
            saveRow("save a full level, whole numbers, CPU (tmpfs)", false),
            saveRow("save a full level, with fractions, CPU (tmpfs)", true)};
}

}  // namespace bench
