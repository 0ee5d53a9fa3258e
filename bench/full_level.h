#pragma once
// The level the benchmarks work on: 200 boxes of kinds 3 and 5 and 200
// points of kind 4, in a scratch install directory on tmpfs where there is one.
#include <string>

namespace bench {

// The install directory, ending in '/'; made once.
const std::string& scratchDir();
// Fills the tables (whole coordinates, or with quarters) and names level 1
// in the scratch directory; the file is not written.
void fullLevel(bool fractions);

}  // namespace bench
