#pragma once
// The level the benchmarks work on, saved in a directory of their own.
#include <string>

// A temporary directory for the benchmarks' files, ending in '/'.
const std::string& benchDir();

// A full level (200 boxes of kinds 3 and 5, 200 points of kind 4) in the
// tables, saved as level 1 in benchDir(). Coordinates as the cursor places
// them (whole numbers), or with fractions, which take the slower
// exact-rounding path of the number text.
void fullLevel(bool fractions = false);
