#pragma once
// The double nearest w x 10^q from the leading 128 bits of 10^q: a few
// multiplications where a division, or the exact way, would be slow.
#include <cstdint>

namespace platform {

// The powers of ten kept. Every w x 10^q with w below 2^64 and q among them is
// a normal double, far from both ends.
constexpr int fewestTens = -80, mostTens = 80;

// Sets out to the double nearest w x 10^q, for w > 0 and q in
// [fewestTens, mostTens]. False, leaving out alone, when the value lies too
// close to a half between two doubles for 128 bits to tell.
bool nearestDouble(std::uint64_t w, int q, double& out);

}  // namespace platform
