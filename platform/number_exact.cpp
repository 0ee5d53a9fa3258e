/*
 * Converts between doubles and decimal text through the whole digit string, leaving the exact
 * arithmetic to snprintf and from_chars. One function cuts a value to seven digits; the other
 * gathers digits and a power of ten from loose text and rebuilds them in a form from_chars
 * accepts.
 */
#include "platform/number_exact.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/failure.h"
#include "platform/number_rules.h"

namespace platform {

namespace {

// Far beyond any double, small enough that sums of it stay in range.
constexpr long long exponentClamp = 100000;

}  // namespace

// printf would round ties to even, so it only supplies the exact digits:
// 120 are more than any float has.
SevenDigits roundToSevenExact(double magnitude) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.120e", magnitude);
    const std::string_view text(buf);
    unsigned digits = static_cast<unsigned>(text[0] - '0');
    // The digits sit around the point: 1234567.5 prints as 1.2345675...e+06, so text[0] and
    // text[2] to text[7] give 1234567, and the 5 in text[8] rounds it up to 1234568.
    for (int i = 0; i < keptDigits - 1; ++i) digits = digits * 10 + static_cast<unsigned>(text[2 + static_cast<std::size_t>(i)] - '0');
    int exponent = 0;
    const std::string_view expText = text.substr(text.find('e') + 1);
    // from_chars takes no leading plus sign.
    std::from_chars(expText.data() + (expText[0] == '+'), expText.data() + expText.size(), exponent);
    if (text[1 + keptDigits] >= '5') ++digits;
    return sevenDigitsOf(digits, exponent);
}

double parseNumberExact(std::string_view t) {
    std::string s;
    std::copy_if(t.begin(), t.end(), std::back_inserter(s), [](char c) { return !ignoredInNumber(c); });
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    // The value is significant x 10^scale.
    std::string significant;
    long long scale = 0;
    bool pointSeen = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !pointSeen) {
            pointSeen = true;
        } else if (isDigit(s[i])) {
            // Leading zeros are dropped but still move the scale: 0.05 becomes 5 and -2.
            if (!significant.empty() || s[i] != '0') significant += s[i];
            if (pointSeen) --scale;
        } else {
            break;
        }
    }
    if (i < s.size() && isExponentLetter(s[i])) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        long long exponent = 0;
        // The clamp stops overflow while the remaining digits are still consumed.
        for (; i < s.size() && isDigit(s[i]); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), exponentClamp);
        scale += expNegative ? -exponent : exponent;
    }
    if (significant.empty()) return 0.0;

    const std::string text = significant + "e" + std::to_string(std::clamp(scale, -exponentClamp, exponentClamp));
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range means too large or too small; the place of the first digit tells which:
        // 1e400 gives 401 and overflows, 1e-400 gives -399 and becomes 0.
        const long long leading = scale + static_cast<long long>(significant.size());
        if (leading > 0) throw Failure(err::overflow);
        value = 0.0;
    }
    return negative ? -value : value;
}

}  // namespace platform
