#pragma once
// What the fast and the exact ways of the number text share.
#include <cstdint>

#include "platform/number_exact.h"

namespace platform {

constexpr int keptDigits = 7;

// Blank, tab, line feed and carriage return, as one test of a bit.
inline bool ignoredInNumber(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' && (std::uint64_t{1} << ' ' | 1u << '\t' | 1u << '\n' | 1u << '\r') >> u & 1;
}
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Seven rounded digits (up to 10^7 after a carry) with the power of ten of
// the first, without their trailing zeros.
inline SevenDigits sevenDigitsOf(unsigned digits, int exponent) {
    if (digits == 10000000) {
        digits = 1000000;
        ++exponent;
    }
    int count = keptDigits;
    while (digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    return {digits, count, exponent};
}

}  // namespace platform
