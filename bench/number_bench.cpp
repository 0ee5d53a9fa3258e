// Numbers as text beside the C library's own conversions of the same values.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/interleaved.h"
#include "platform/number_text.h"

namespace {

// Every set holds exactly this many values. The timing loops index with i++ % setSize, so a
// shorter set would be read past its end.
constexpr std::size_t setSize = 4096;

std::vector<float> everyMagnitude() {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    std::uniform_int_distribution<int> exponent(-126, 127);
    std::vector<float> v;
    // The exponent is drawn evenly, so tiny and huge values come up as often as ordinary ones; an
    // even draw over the values themselves would give almost only huge ones. Signs alternate, with
    // odd indices negative.
    for (std::size_t i = 0; i < setSize; ++i) v.push_back((i % 2 ? -1 : 1) * std::ldexp(mantissa(rng), exponent(rng)));
    return v;
}

std::vector<float> editorValues() {
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> value(-10000.0f, 10000.0f);
    std::vector<float> v;
    for (std::size_t i = 0; i < setSize; ++i) v.push_back(value(rng));
    return v;
}

std::vector<float> wholeValues() {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> value(-10000, 10000);
    std::vector<float> v;
    for (std::size_t i = 0; i < setSize; ++i) v.push_back(static_cast<float>(value(rng)));
    return v;
}

// Exact halves between two 7-digit texts: 8 digits ending in 5.
std::vector<float> exactTies() {
    // The ranges keep each tie exact in a float. 1677720 * 10 + 5 = 16777205 stays below 2^24,
    // 8388600.5 below 2^23, where floats are 0.5 apart, and six digits with .25 or .75 need far
    // less. So 1234567 gives 12345675, halfway between 1.234567E7 and 1.234568E7.
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> tens(1000000, 1677720), whole(1000000, 8388600), small(100000, 999999);
    std::vector<float> v;
    for (std::size_t i = 0; v.size() < setSize; ++i) {
        switch (i % 3) {
        case 0: v.push_back(static_cast<float>(tens(rng) * 10 + 5)); break;
        case 1: v.push_back(static_cast<float>(whole(rng)) + 0.5f); break;
        // This case sees i = 2, 5, 8 and so on, even and odd by turns, so .75 and .25 alternate.
        default: v.push_back(static_cast<float>(small(rng)) + (i % 2 ? 0.25f : 0.75f)); break;
        }
    }
    return v;
}

std::vector<std::string> textsOf(const std::vector<float>& values) {
    std::vector<std::string> texts;
    for (float v : values) texts.push_back(platform::formatNumber(v));
    return texts;
}

void formatNumber(benchmark::State& state, std::vector<float> (*set)()) {
    // The set is built before the loop and so is not timed.
    const std::vector<float> values = set();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(platform::formatNumber(values[i++ % setSize]));
}

void printForm(benchmark::State& state, std::vector<float> (*set)()) {
    const std::vector<float> values = set();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(platform::printForm(values[i++ % setSize]));
}

void snprintfFloor(benchmark::State& state, std::vector<float> (*set)()) {
    const std::vector<float> values = set();
    std::size_t i = 0;
    char buf[32];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(values[i++ % setSize])));
        // Only the returned length is used, so this makes the compiler treat the characters
        // written to buf as needed too.
        benchmark::ClobberMemory();
    }
}

}  // namespace

namespace bench {

namespace {

// Every text of the set read once per call, by ours and by the floor in turn.
PairedRow parseRow(const char* figure, std::vector<float> (*set)()) {
    // Both lambdas read these same strings, made by formatNumber before any timing starts.
    const std::vector<std::string> texts = textsOf(set());
    const auto ours = [&] {
        for (const std::string& t : texts) benchmark::DoNotOptimize(platform::parseNumber(t));
    };
    // The fastest conversion the standard library has, to single precision
    // as the editor stores; the sign position's blank is not its grammar.
    const auto floor = [&] {
        for (const std::string& t : texts) {
            // from_chars skips no leading blanks, so one is stepped over here: " 12.5" starts at
            // the 1, while "-12.5" starts at its minus sign, which from_chars accepts.
            const char* first = t.data() + (t[0] == ' ');
            float v = 0;
            benchmark::DoNotOptimize(std::from_chars(first, t.data() + t.size(), v));
            benchmark::DoNotOptimize(v);
        }
    };
    Paired paired = timePaired(ours, floor);
    // One call reads the whole set, so the times are divided down to one text: 40960 ns over 4096
    // texts is 10 ns. The ratio needs no change, since both sides share the divisor.
    paired.oursNs /= static_cast<double>(texts.size());
    paired.floorNs /= static_cast<double>(texts.size());
    return {figure, "`std::from_chars` to float", 1.0, paired};
}

}  // namespace

std::vector<PairedRow> parseRows() {
    return {parseRow("`parseNumber`, whole numbers", wholeValues),
            parseRow("`parseNumber`, values in [-10,000, 10,000)", editorValues),
            parseRow("`parseNumber`, every magnitude", everyMagnitude)};
}

}  // namespace bench

// The capture registers as "formatNumber/every", the key by which the rows in table.cpp find its
// median. Change one name and the other must follow, or the row is left out of the table.
BENCHMARK_CAPTURE(formatNumber, every, everyMagnitude);
BENCHMARK_CAPTURE(formatNumber, editor, editorValues);
BENCHMARK_CAPTURE(formatNumber, whole, wholeValues);
BENCHMARK_CAPTURE(formatNumber, ties, exactTies);
BENCHMARK_CAPTURE(printForm, every, everyMagnitude);
BENCHMARK_CAPTURE(printForm, editor, editorValues);
// Each set that formatNumber or printForm is timed on needs its floor captured here as well.
BENCHMARK_CAPTURE(snprintfFloor, every, everyMagnitude);
BENCHMARK_CAPTURE(snprintfFloor, editor, editorValues);
BENCHMARK_CAPTURE(snprintfFloor, whole, wholeValues);
BENCHMARK_CAPTURE(snprintfFloor, ties, exactTies);
