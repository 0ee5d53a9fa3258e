#pragma once
// The exact ways of the text form of numbers: slow, but right for every
// value by construction. parseNumber falls back on its exact way for long
// digit strings and large exponents; the tests hold the fast ways against
// these.
#include <string>
#include <string_view>

namespace platform {

// A magnitude rounded to 7 significant digits, half away from zero.
struct SevenDigits {
    unsigned digits;  // 1 to 7 digits, no trailing zeros
    int count;        // how many
    int exponent;     // the power of ten of the first digit
};

// Rounds on the exact decimal value of a finite, non-zero magnitude.
SevenDigits roundToSevenExact(double magnitude);

// formatNumber with every value taking the exact rounding.
std::string formatNumberExact(float v);

// parseNumber by way of the whole digit string, for every text.
double parseNumberExact(std::string_view t);

}  // namespace platform
