#pragma once
// The level the benchmarks work on, saved in a directory of their own.
#include <string>

// A temporary directory for the benchmarks' files, ending in '/': on tmpfs
// where there is one, so that saves cost CPU only.
const std::string& benchDir();

// A full level (200 boxes of kinds 3 and 5, 200 points of kind 4) in the
// tables, saved as level 1 in benchDir(). Coordinates as the cursor places
// them (whole numbers), or with fractions.
void fullLevel(bool fractions = false);

// Written to a temporary beside path, synced and renamed over it, and the
// directory synced: what any durable save costs.
void durableWrite(const std::string& path, const std::string& text);
