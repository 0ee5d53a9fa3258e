#include "bench/interleaved.h"

#include <time.h>

#include <algorithm>
#include <cmath>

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

double median(std::vector<double> v, double at = 0.5) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::lround(at * static_cast<double>(v.size() - 1)))];
}

}  // namespace

Paired timePaired(const std::function<void()>& ours, const std::function<void()>& floor, int rounds, double batchNs) {
    const auto batched = [](const std::function<void()>& f) {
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
        int calls = 1;
        while (perCall(f, calls) * calls < batchNs / 4 && calls < (1 << 24)) calls *= 2;
        return std::max(1, static_cast<int>(batchNs / perCall(f, calls)));
    };
    const int oursCalls = callsFor(ours), floorCalls = callsFor(floor);
    std::vector<double> o, f, r;
    for (int i = 0; i < rounds; ++i) {
        double a, b;
        if (i % 2) {
            a = perCall(ours, oursCalls);
            b = perCall(floor, floorCalls);
        } else {
            b = perCall(floor, floorCalls);
            a = perCall(ours, oursCalls);
        }
        o.push_back(a);
        f.push_back(b);
        r.push_back(a / b);
    }
    return {median(o), median(f), median(r), median(r, 0.25), median(r, 0.75)};
}

}  // namespace bench
