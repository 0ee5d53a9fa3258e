#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/failure.h"
#include "platform/number_exact.h"
#include "platform/number_rules.h"
#include "platform/wide_powers.h"

namespace platform {

namespace {

// Powers of ten that bring every float's magnitude to seven digits before
// the point; up to 10^22 they are exact.
constexpr std::array<double, 52> powersOfTen{
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
    1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38,
    1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51,
};

// magnitude x 10^(6 - exponent), within a few units of 10^-16 of its value.
double scaledToSeven(double magnitude, int exponent) {
    const int q = keptDigits - 1 - exponent;
    return q >= 0 ? magnitude * powersOfTen[static_cast<std::size_t>(q)]
                  : magnitude / powersOfTen[static_cast<std::size_t>(-q)];
}

// Near a tie the rounding error of the scaled value (a few units of 10^-9)
// could decide, so there the float itself is held against the half. The
// margin is far wider than that error; the exact comparison is cheap.
constexpr double tieMargin = 1e-3;

__extension__ typedef unsigned __int128 Wide;

// The sign of a x 2^s - b, for s >= 0.
int compareShifted(Wide a, int s, Wide b) {
    if (a == 0) return b == 0 ? 0 : -1;
    if (s >= 128 || (a << s) >> s != a) return 1;
    a <<= s;
    return a < b ? -1 : a > b ? 1 : 0;
}

// The sign of v - (whole + 1/2) x 10^tens, exactly, for a positive float v.
// As m x 2^k against (2 whole + 1) x 5^tens x 2^(tens - 1); every power of
// five stays on one side, and for every float with seven digits around its
// tie both sides stay below 2^128.
int compareWithHalf(float v, unsigned whole, int tens) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int field = static_cast<int>(bits >> 23 & 0xFF);
    Wide left = bits & 0x7FFFFF;
    int leftTwos = -149;
    if (field != 0) {
        left |= 0x800000;
        leftTwos = field - 150;
    }
    Wide right = 2 * Wide{whole} + 1;
    const int rightTwos = tens - 1;
    for (int i = 0; i < tens; ++i) right *= 5;
    for (int i = 0; i < -tens; ++i) left *= 5;
    const int d = leftTwos - rightTwos;
    return d >= 0 ? compareShifted(left, d, right) : -compareShifted(right, -d, left);
}

SevenDigits roundToSeven(double magnitude) {
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // At most one below the true power of ten of the first digit.
    int exponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    double scaled = scaledToSeven(magnitude, exponent);
    if (scaled >= 1e7) scaled = scaledToSeven(magnitude, ++exponent);
    // Only a value within rounding error of a power of ten lands here; its
    // seven digits are 1000000 either way.
    if (scaled < 1e6) scaled = 1e6;
    const unsigned whole = static_cast<unsigned>(scaled);
    const double fraction = scaled - whole;
    const bool up = std::fabs(fraction - 0.5) < tieMargin
                        ? compareWithHalf(static_cast<float>(magnitude), whole, exponent - (keptDigits - 1)) >= 0
                        : fraction > 0.5;
    return sevenDigitsOf(whole + (up ? 1u : 0u), exponent);
}

char* writeDigits(char* out, unsigned digits, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return out + count;
}

char* writeZeros(char* out, int n) {
    std::memset(out, '0', static_cast<std::size_t>(n));
    return out + n;
}

char* writeNotation(char* out, const SevenDigits& r) {
    char d[keptDigits];
    writeDigits(d, r.digits, r.count);
    const int n = r.count;
    const int p = r.exponent + 1;  // digits before the point
    if (p <= keptDigits && p - n >= -keptDigits) {
        if (p >= n) return writeZeros(writeDigits(out, r.digits, n), p - n);
        if (p >= 1) {
            std::memcpy(out, d, static_cast<std::size_t>(p));
            out[p] = '.';
            std::memcpy(out + p + 1, d + p, static_cast<std::size_t>(n - p));
            return out + n + 1;
        }
        *out++ = '.';
        out = writeZeros(out, -p);
        std::memcpy(out, d, static_cast<std::size_t>(n));
        return out + n;
    }
    *out++ = d[0];
    if (n > 1) {
        *out++ = '.';
        std::memcpy(out, d + 1, static_cast<std::size_t>(n - 1));
        out += n - 1;
    }
    const int x = p - 1;
    const int magnitude = x < 0 ? -x : x;  // below 100 for every float
    *out++ = 'E';
    *out++ = x < 0 ? '-' : '+';
    *out++ = static_cast<char>('0' + magnitude / 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

// Writes formatNumber(v) at out and gives its end.
char* writeNumber(char* out, float v, bool exactOnly) {
    if (v == 0.0f) {
        std::memcpy(out, " 0", 2);
        return out + 2;
    }
    *out++ = v < 0 ? '-' : ' ';
    // The editor never stores these; they are still shown rather than misread.
    if (!std::isfinite(v)) {
        std::memcpy(out, std::isnan(v) ? "NAN" : "INF", 3);
        return out + 3;
    }
    const double magnitude = std::fabs(static_cast<double>(v));
    // Whole numbers of up to 7 digits are what levels mostly hold; they are
    // their own seven digits.
    if (!exactOnly && magnitude < 1e7 && magnitude == std::floor(magnitude)) {
        unsigned whole = static_cast<unsigned>(magnitude);
        int count = 1;
        for (unsigned rest = whole / 10; rest != 0; rest /= 10) ++count;
        return writeDigits(out, whole, count);
    }
    return writeNotation(out, exactOnly ? roundToSevenExact(magnitude) : roundToSeven(magnitude));
}

using NumberText = std::array<char, maxNumberText>;

// Far beyond any double's power of ten; exponents above it read as it.
constexpr long long exponentLimit = 100000000;

// parseNumber of a text whose number a blank, tab or line end interrupts.
[[gnu::noinline]] double parseSpaced(std::string_view t) {
    std::string kept;
    std::copy_if(t.begin(), t.end(), std::back_inserter(kept), [](char c) { return !ignoredInNumber(c); });
    return parseNumber(kept);
}

}  // namespace

std::string formatNumber(float v) {
    NumberText buf;
    return std::string(buf.data(), writeNumber(buf.data(), v, false));
}

std::string formatNumberExact(float v) {
    NumberText buf;
    return std::string(buf.data(), writeNumber(buf.data(), v, true));
}

char* writePrintForm(char* out, float v) {
    char* end = writeNumber(out, v, false);
    *end++ = ' ';
    return end;
}

std::string_view printFormIn(PrintBuffer& buf, float v) {
    return std::string_view(buf.data(), static_cast<std::size_t>(writePrintForm(buf.data(), v) - buf.data()));
}

std::string printForm(float v) {
    PrintBuffer buf;
    return std::string(printFormIn(buf, v));
}

// The number is read straight through; only one that an ignored character
// interrupts is read again without them.
double parseNumber(std::string_view t) {
    const char* p = t.data();
    const char* const end = p + t.size();
    while (p != end && ignoredInNumber(*p)) ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // The value is mantissa x 10^scale, mantissa's digits counted from the
    // first that is not zero; past 19 of them it may have wrapped.
    std::uint64_t mantissa = 0;
    while (p != end && *p == '0') ++p;
    const char* first = p;
    for (; p != end && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    long long digits = p - first;
    long long scale = 0;
    if (p != end && *p == '.') {
        const char* point = ++p;
        if (digits == 0)
            while (p != end && *p == '0') ++p;
        first = p;
        for (; p != end && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        digits += p - first;
        scale = point - p;
    }
    if (p != end && isExponentLetter(*p)) {
        ++p;
        bool expNegative = false;
        if (p != end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
        long long exponent = 0;
        for (; p != end && isDigit(*p); ++p)
            if (exponent < exponentLimit) exponent = exponent * 10 + (*p - '0');
        scale += expNegative ? -exponent : exponent;
    }
    if (p != end && ignoredInNumber(*p)) return parseSpaced(t);
    if (digits > 19) return parseNumberExact(t);
    if (mantissa == 0) return 0.0;
    // One rounding of exact operands is the correctly rounded value.
    constexpr std::uint64_t exactWhole = std::uint64_t{1} << 53;
    constexpr long long exactScale = 22;
    double v = 0;
    if (mantissa <= exactWhole && scale >= -exactScale && scale <= exactScale) {
        const double m = static_cast<double>(mantissa);
        v = scale < 0 ? m / powersOfTen[static_cast<std::size_t>(-scale)] : m * powersOfTen[static_cast<std::size_t>(scale)];
    } else if (scale < fewestTens || scale > mostTens || !nearestDouble(mantissa, static_cast<int>(scale), v)) {
        return parseNumberExact(t);
    }
    return negative ? -v : v;
}

float storeSingle(double v) {
    // Half a unit above the largest float: from here on the nearest float is infinite.
    constexpr double firstOverflow = 0x1.ffffffp127;
    if (std::fabs(v) >= firstOverflow) throw platform::Failure(platform::err::overflow);
    return static_cast<float>(v);
}

}  // namespace platform
