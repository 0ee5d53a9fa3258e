#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace platform {

namespace {

constexpr int keptDigits = 7;

struct Rounded {
    std::string digits;  // 1 to 7 digits, no trailing zeros
    int exponent;        // the power of ten of the first digit
};

// A finite, non-zero magnitude rounded half away from zero on its exact
// decimal value. printf would round ties to even, so it only supplies the
// exact digits: 120 are more than any float has.
Rounded roundToSeven(double magnitude) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.120e", magnitude);
    std::string_view text(buf);
    std::string digits;
    digits += text[0];
    digits.append(text.substr(2, keptDigits - 1));
    const bool up = text[1 + keptDigits] >= '5';
    int exponent = 0;
    const std::string_view expText = text.substr(text.find('e') + 1);
    std::from_chars(expText.data() + (expText[0] == '+'), expText.data() + expText.size(), exponent);
    if (up) {
        int i = keptDigits - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

std::string fixedNotation(const std::string& d, int p) {
    const int n = static_cast<int>(d.size());
    if (p >= n) return d + std::string(static_cast<std::size_t>(p - n), '0');
    if (p >= 1) return d.substr(0, static_cast<std::size_t>(p)) + "." + d.substr(static_cast<std::size_t>(p));
    return "." + std::string(static_cast<std::size_t>(-p), '0') + d;
}

std::string exponentNotation(const std::string& d, int p) {
    std::string s = d.substr(0, 1);
    if (d.size() > 1) s += "." + d.substr(1);
    const int x = p - 1;
    const int magnitude = std::abs(x);  // below 100 for every float
    s += x < 0 ? "E-" : "E+";
    s += static_cast<char>('0' + magnitude / 10 % 10);
    s += static_cast<char>('0' + magnitude % 10);
    return s;
}

bool ignoredInNumber(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Far beyond any double, small enough that sums of it stay in range.
constexpr long long exponentClamp = 100000;

}  // namespace

std::string formatNumber(float v) {
    if (v == 0.0f) return " 0";
    const std::string sign = v < 0 ? "-" : " ";
    // The editor never stores these; they are still shown rather than misread.
    if (!std::isfinite(v)) return sign + (std::isnan(v) ? "NAN" : "INF");
    const double magnitude = std::fabs(static_cast<double>(v));
    // Whole numbers of up to 7 digits are what levels mostly hold; they are
    // exact, so they need no rounding of the exact decimal expansion.
    if (magnitude < 1e7 && magnitude == std::floor(magnitude)) {
        char digits[8];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long>(magnitude)).ptr;
        return sign + std::string(digits, end);
    }
    const Rounded r = roundToSeven(magnitude);
    const int n = static_cast<int>(r.digits.size());
    const int p = r.exponent + 1;
    const int e = p - n;
    if (p <= keptDigits && e >= -keptDigits) return sign + fixedNotation(r.digits, p);
    return sign + exponentNotation(r.digits, p);
}

std::string printForm(float v) { return formatNumber(v) + " "; }

double parseNumber(const std::string& t) {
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
            if (!significant.empty() || s[i] != '0') significant += s[i];
            if (pointSeen) --scale;
        } else {
            break;
        }
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        long long exponent = 0;
        for (; i < s.size() && isDigit(s[i]); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), exponentClamp);
        scale += expNegative ? -exponent : exponent;
    }
    if (significant.empty()) return 0.0;

    const std::string text = significant + "e" + std::to_string(std::clamp(scale, -exponentClamp, exponentClamp));
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const long long leading = scale + static_cast<long long>(significant.size());
        if (leading > 0) throw platform::Failure(platform::err::overflow);
        value = 0.0;
    }
    return negative ? -value : value;
}

float storeSingle(double v) {
    // Half a unit above the largest float: from here on the nearest float is infinite.
    constexpr double firstOverflow = 0x1.ffffffp127;
    if (std::fabs(v) >= firstOverflow) throw platform::Failure(platform::err::overflow);
    return static_cast<float>(v);
}

float readFileNumber(platform::InputFile& f) {
    while (moreInput(f) && f.bytes[f.pos] == ' ') ++f.pos;
    if (!moreInput(f)) throw platform::Failure(platform::err::inputPastEnd);

    // What parseNumber would skip is not kept, and an item is kept only up to
    // a length far beyond any number, so no item, however long, is held whole.
    constexpr std::size_t longestKeptItem = 4096;
    std::string item;
    char previous = '\0';
    for (; moreInput(f); previous = f.bytes[f.pos++]) {
        const char c = f.bytes[f.pos];
        if (c == '\r' && previous == '\n') continue;
        if (c == ' ' || c == ',' || c == '\r') break;
        if (c != '\0' && !ignoredInNumber(c) && item.size() < longestKeptItem) item += c;
    }
    const float value = storeSingle(parseNumber(item));

    auto takeLineEnd = [&] {
        ++f.pos;
        if (moreInput(f) && f.bytes[f.pos] == '\n') ++f.pos;
    };
    if (moreInput(f)) {
        if (f.bytes[f.pos] == ' ') {
            while (moreInput(f) && f.bytes[f.pos] == ' ') ++f.pos;
            if (moreInput(f) && f.bytes[f.pos] == ',') ++f.pos;
            else if (moreInput(f) && f.bytes[f.pos] == '\r') takeLineEnd();
        } else if (f.bytes[f.pos] == ',') {
            ++f.pos;
        } else {
            takeLineEnd();
        }
    }
    return value;
}

}  // namespace platform
