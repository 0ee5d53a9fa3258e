#pragma once
// A long session through the headless runner: 1,000,000 random keys of a
// designer's mix against 10,000 and 100,000 keys of the same mix, one after
// the other in one directory. Peak memory must not grow with the length of
// the session.
#include <string>

#include "bench/whole_process.h"

namespace bench {

struct Soak {
    // Medians of the repetitions' peaks, in MB.
    double tenThousand, hundredThousand, million;
    Spread growth;  // the million's peak over the ten thousand's, repetition by repetition
    int repetitions;
};

Soak measureSoak(const std::string& headlessBinary);

}  // namespace bench
