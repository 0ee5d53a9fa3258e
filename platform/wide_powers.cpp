#include "platform/wide_powers.h"

#include <array>

namespace platform {

namespace {

__extension__ typedef unsigned __int128 Wide;

// Unsigned numbers of up to 384 bits, lowest word first: enough for 5^80
// and for 2^320, from which the negative powers are divided.
constexpr int bigWords = 6;
using Big = std::array<std::uint64_t, bigWords>;

constexpr int bitLength(const Big& x) {
    for (int i = bigWords - 1; i >= 0; --i) {
        if (x[i] == 0) continue;
        for (int b = 63; b >= 0; --b)
            if (x[i] >> b & 1) return i * 64 + b + 1;
    }
    return 0;
}

constexpr void timesFive(Big& x) {
    Wide carry = 0;
    for (std::uint64_t& w : x) {
        carry += Wide{w} * 5;
        w = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
}

// Division rounded down; floor(floor(x / 5) / 5) is floor(x / 25), so
// dividing again and again stays exact.
constexpr void byFive(Big& x) {
    Wide rest = 0;
    for (int i = bigWords - 1; i >= 0; --i) {
        rest = rest << 64 | x[i];
        x[i] = static_cast<std::uint64_t>(rest / 5);
        rest %= 5;
    }
}

// The 128 bits of x from bit `from` up.
constexpr Wide bitsFrom(const Big& x, int from) {
    Wide out = 0;
    for (int b = 127; b >= 0; --b) {
        const int at = from + b;
        const std::uint64_t bit = at < bigWords * 64 ? x[at / 64] >> (at % 64) & 1 : 0;
        out = out << 1 | bit;
    }
    return out;
}

constexpr WidePower widePower(Wide leading, int twos) {
    return {static_cast<std::uint64_t>(leading >> 64), static_cast<std::uint64_t>(leading), twos};
}

constexpr std::array<WidePower, tenCount> makeWidePowers() {
    std::array<WidePower, tenCount> table{};
    // 5^q for q >= 0: its leading 128 bits, cut off below.
    Big five{1};
    for (int q = 0; q <= mostTens; ++q) {
        const int length = bitLength(five);
        const Wide leading = length <= 128 ? (Wide{five[1]} << 64 | five[0]) << (128 - length) : bitsFrom(five, length - 128);
        table[q - fewestTens] = widePower(leading, length - 128);
        timesFive(five);
    }
    // 5^-k = 2^b / 5^k x 2^-b with b = bitLength(5^k) + 127, which puts the
    // quotient's top bit at 127; floor(2^320 / 5^k) holds it from bit 320 - b.
    constexpr int unit = 320;
    Big quotient{};
    quotient[unit / 64] = std::uint64_t{1} << (unit % 64);
    five = Big{1};
    for (int k = 1; k <= -fewestTens; ++k) {
        byFive(quotient);
        timesFive(five);
        const int b = bitLength(five) + 127;
        table[-k - fewestTens] = widePower(bitsFrom(quotient, unit - b), -b);
    }
    return table;
}

constexpr std::array<WidePower, tenCount> computed = makeWidePowers();

static_assert(computed[-fewestTens].high == std::uint64_t{1} << 63 && computed[-fewestTens].low == 0 &&
              computed[-fewestTens].twos == -127);
static_assert(computed[1 - fewestTens].high == std::uint64_t{5} << 61 && computed[1 - fewestTens].twos == -125);
// 1/5 = 0.00110011... in binary.
static_assert(computed[-1 - fewestTens].high == 0xCCCCCCCCCCCCCCCC && computed[-1 - fewestTens].low == 0xCCCCCCCCCCCCCCCC);

}  // namespace

constinit const std::array<WidePower, tenCount> widePowers = computed;

}  // namespace platform
