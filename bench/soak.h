#pragma once
// A long session through the headless runner: 1,000,000 random keys of a
// designer's mix against 10,000 and 100,000 keys of the same mix. Peak
// memory must not grow with the length of the session.
#include <string>

#include "bench/whole_process.h"

namespace bench {

struct Soak {
    ProcessCost tenThousand, hundredThousand, million;
};

Soak measureSoak(const std::string& headlessBinary);

}  // namespace bench
