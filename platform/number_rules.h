#pragma once
// What the fast and the exact ways of the number text share.
#include "platform/number_exact.h"

namespace platform {

constexpr int keptDigits = 7;

inline bool ignoredInNumber(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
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
