/*
 * Times two pieces of work alternately and reduces the rounds to medians and quartiles. Each side
 * gets its own batch size, and ratios are taken before anything is sorted, since sorting would
 * lose which figures shared a round.
 */
#include "bench/interleaved.h"

#include <time.h>

#include <algorithm>

namespace bench {

namespace {

double threadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double perCall(const Batched& f, int calls) {
    f.ready();
    const double start = threadNs();
    f.run(calls);
    return (threadNs() - start) / calls;
}

}  // namespace

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Needs at least one value. For 41, last is 40 and the indices are 20, 10 and 30; an even
    // count takes the lower middle.
    const std::size_t last = values.size() - 1;
    return {values[last / 2], values[last / 4], values[(3 * last + 3) / 4]};
}

Paired pairedOf(const std::vector<double>& oursNs, const std::vector<double>& floorNs) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < oursNs.size(); ++i) ratios.push_back(oursNs[i] / floorNs[i]);
    const Spread r = spreadOf(ratios);
    return {spreadOf(oursNs).median, spreadOf(floorNs).median, r.median, r.low, r.high};
}

Paired timePaired(const std::function<void()>& ours, const std::function<void()>& floor, int rounds, double batchNs) {
    const auto batched = [](const std::function<void()>& f) {
        // Holds f by reference, which is enough because the timing ends before the caller's
        // function goes away.
        return Batched{[&f](int calls) {
            for (int i = 0; i < calls; ++i) f();
        }};
    };
    return timePaired(batched(ours), batched(floor), rounds, batchNs);
}

Paired timePaired(const Batched& ours, const Batched& floor, int rounds, double batchNs) {
    // Warm both, and size the batches from a first look.
    const auto callsFor = [&](const Batched& f) {
        perCall(f, 1);
        // Doubles until a batch fills a quarter of batchNs, then scales: at 1000 ns a call and
        // 2e5, it stops at 64 and returns about 200.
        int calls = 1;
        while (perCall(f, calls) * calls < batchNs / 4 && calls < (1 << 24)) calls *= 2;
        return std::max(1, static_cast<int>(batchNs / perCall(f, calls)));
    };
    const int oursCalls = callsFor(ours), floorCalls = callsFor(floor);
    const InTurn<double> t =
        inTurn(rounds, [&] { return perCall(ours, oursCalls); }, [&] { return perCall(floor, floorCalls); });
    return pairedOf(t.ours, t.floor);
}

}  // namespace bench
