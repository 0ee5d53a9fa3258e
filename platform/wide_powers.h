#pragma once
// The double nearest w x 10^q from the leading 128 bits of 10^q: a few
// multiplications where a division, or the exact way, would be slow.
#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

// The powers of ten kept. Every w x 10^q with w below 2^64 and q among them is
// a normal double, far from both ends.
constexpr int fewestTens = -80, mostTens = 80;
constexpr int tenCount = mostTens - fewestTens + 1;

// 5^q is about (high:low) x 2^twos, with high's top bit set: exactly while
// 5^q fits 128 bits, else the true value lies below one unit more.
struct WidePower {
    std::uint64_t high, low;
    int twos;
};

// 5^q for q from fewestTens, one after the other.
extern const std::array<WidePower, tenCount> widePowers;

// Sets out to the double nearest w x 10^q, for w > 0 and q in
// [fewestTens, mostTens]. False, leaving out alone, when the value lies too
// close to a half between two doubles for 128 bits to tell.
inline bool nearestDouble(std::uint64_t w, int q, double& out) {
    __extension__ typedef unsigned __int128 Wide;
    const WidePower& p = widePowers[static_cast<unsigned>(q - fewestTens)];
    const int shift = __builtin_clzll(w);
    const std::uint64_t n = w << shift;
    // The product n x (high:low) has 192 bits; of it, these are bits 64 to
    // 191. The true n x 5^q / 2^twos adds less than n, so bits 64 and up
    // are these or one more.
    const Wide upper = Wide{n} * p.high + (Wide{n} * p.low >> 64);
    const auto top = static_cast<std::uint64_t>(upper >> 64), below = static_cast<std::uint64_t>(upper);
    // top >= 2^62; keep 53 bits of it.
    const int dropped = 10 + static_cast<int>(top >> 63);
    const std::uint64_t rest = top & ((std::uint64_t{1} << dropped) - 1), half = std::uint64_t{1} << (dropped - 1);
    // Known only to within two units of `below`: at the half, or one unit
    // under it, the rounding is open.
    if ((rest == half && below == 0) || (rest == half - 1 && below == ~std::uint64_t{0})) return false;
    const std::uint64_t significand = (top >> dropped) + (rest >= half ? 1 : 0);
    // w x 10^q = significand x 2^exponent, the significand in [2^52, 2^53];
    // added to the field one below, its top bit carries into the exponent,
    // also when rounding up made it 2^53.
    const int exponent = 128 + dropped + p.twos + q - shift;
    const std::uint64_t bits = (static_cast<std::uint64_t>(exponent + 1074) << 52) + significand;
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

}  // namespace platform
