// The text form of numbers against slow references written from the rules
// alone: formatNumber by the exact decimal expansion of the float,
// parseNumber and readFileNumber by the grammar and a correctly rounded
// conversion of the digits.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/file_number.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text_file.h"

namespace fuzz {

namespace {

// Decimal digits of a whole number, least significant first.
using Digits = std::vector<int>;

// Multiplies in place. The lowest digit comes first, so the carry moves towards the end: 25, held
// as 5 2, times 5 becomes 5 2 and a carry of 1.
void multiply(Digits& d, int factor) {
    int carry = 0;
    for (int& digit : d) {
        const int v = digit * factor + carry;
        digit = v % 10;
        carry = v / 10;
    }
    // What is left of the carry becomes new top digits, so the number grows as far as it must.
    for (; carry > 0; carry /= 10) d.push_back(carry % 10);
}

// |v| = the digits (most significant first) times 10^scale, exactly.
std::string exactDigits(float v, int& scale) {
    int exp2 = 0;
    const double fraction = std::frexp(std::fabs(static_cast<double>(v)), &exp2);
    // A float has at most 24 significant bits, so the fraction times 2^24 is whole and the cast
    // loses nothing.
    auto mantissa = static_cast<long>(std::ldexp(fraction, 24));
    exp2 -= 24;
    Digits d;
    for (; mantissa > 0; mantissa /= 10) d.push_back(static_cast<int>(mantissa % 10));
    // For a negative exponent 2^-k is written as 5^k times 10^-k, which keeps the digits whole. So
    // 0.5 is 8388608 times 2^-24 and gives a 5 with 23 zeros at scale -24.
    scale = exp2 < 0 ? exp2 : 0;
    for (; exp2 > 0; --exp2) multiply(d, 2);
    for (; exp2 < 0; ++exp2) multiply(d, 5);
    std::string s;
    for (auto it = d.rbegin(); it != d.rend(); ++it) s += static_cast<char>('0' + *it);
    return s;
}

std::string referenceFormat(float v) {
    // Negative zero compares equal too, so it gets no minus sign.
    if (v == 0.0f) return " 0";
    int scale = 0;
    std::string d = exactDigits(v, scale);
    int first = static_cast<int>(d.size()) - 1 + scale;  // power of ten of the first digit
    // Rounds to seven digits, a half going away from zero. The digits are exact, so the eighth
    // alone decides.
    if (d.size() > 7) {
        const bool up = d[7] >= '5';
        d.resize(7);
        if (up) {
            int i = 6;
            for (; i >= 0 && d[static_cast<std::size_t>(i)] == '9'; --i) d[static_cast<std::size_t>(i)] = '0';
            // All seven digits were nines: 99999995 becomes a single 1, one power of ten higher.
            if (i < 0) {
                d = "1";
                ++first;
            } else {
                ++d[static_cast<std::size_t>(i)];
            }
        }
    }
    // The first digit is not zero, so at least one digit stays.
    d.erase(d.find_last_not_of('0') + 1);
    const int n = static_cast<int>(d.size());
    const int p = first + 1;
    std::string s = v < 0 ? "-" : " ";
    // Here p counts the digits before the point and n all digits. Plain form needs p up to 7 and
    // at most seven places after the point: 1234.5 has p 4 and n 5, while 10000000 has p 8 and
    // becomes 1E+07.
    if (p <= 7 && p - n >= -7) {
        if (p >= n) return s + d + std::string(static_cast<std::size_t>(p - n), '0');
        if (p >= 1) return s + d.substr(0, static_cast<std::size_t>(p)) + "." + d.substr(static_cast<std::size_t>(p));
        return s + "." + std::string(static_cast<std::size_t>(-p), '0') + d;
    }
    s += d.substr(0, 1);
    if (n > 1) s += "." + d.substr(1);
    const int x = p - 1;
    s += x < 0 ? "E-" : "E+";
    // Two exponent digits are enough, as a float's power of ten lies between -45 and 38.
    s += static_cast<char>('0' + std::abs(x) / 10);
    s += static_cast<char>('0' + std::abs(x) % 10);
    return s;
}

struct Parsed {
    bool overflow = false;
    bool anyDigit = false;  // a digit other than zero
    // Has a meaning only while overflow is false.
    double value = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Drops blanks, tabs and line ends wherever they stand, then takes a sign, digits with one point
// and an exponent, and ignores the rest. So "1 2.5E1x" gives the digits 125 with scale -1 + 1 = 0,
// which is 125.
Parsed referenceParse(const std::string& text) {
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::string digits;
    long long scale = 0;
    for (bool point = false; i < t.size(); ++i) {
        if (t[i] == '.' && !point) {
            point = true;
        } else if (isDigit(t[i])) {
            digits += t[i];
            // Once the point is seen, each digit lowers the scale by one.
            scale -= point;
        } else {
            break;
        }
    }
    if (i < t.size() && std::string_view("EeDd").find(t[i]) != std::string_view::npos) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
        long long e = 0;
        // The cap keeps a long run of exponent digits from overflowing e.
        for (; i < t.size() && isDigit(t[i]); ++i) e = std::min(e * 10 + (t[i] - '0'), 1000000000LL);
        scale += expNegative ? -e : e;
    }
    Parsed r;
    // Without leading zeros the number of digits tells the size of the value; text of zeros alone
    // leaves nothing.
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty()) return r;
    r.anyDigit = true;
    // The value lies below 10^leading and not below 10^(leading - 1). Beyond 400 either way no
    // double can hold it, so it overflows or stays 0 without a conversion.
    const long long leading = scale + static_cast<long long>(digits.size());
    if (leading > 400) {
        r.overflow = true;
        return r;
    }
    if (leading < -400) return r;
    // The digits go in as a whole number with an exponent, so no decimal point is needed and the
    // locale has no say.
    r.value = std::strtod((digits + "e" + std::to_string(scale)).c_str(), nullptr);
    r.overflow = std::isinf(r.value);
    if (negative) r.value = -r.value;
    return r;
}

void compareParse(const std::string& text) {
    const Parsed want = referenceParse(text);
    double got = 0;
    try {
        got = platform::parseNumber(text);
    } catch (const platform::Failure& f) {
        // A failure is right only where the reference overflows too, and only with the overflow
        // number.
        require(want.overflow && f.number == platform::err::overflow, "parseNumber fails on \"" + text + "\"");
        return;
    }
    require(!want.overflow, "parseNumber misses the overflow of \"" + text + "\"");
    if (!want.anyDigit) {
        // Comparing with 0 would let negative zero pass, so the sign bit is checked as well: "-0"
        // must give plain zero.
        require(got == 0 && !std::signbit(got), "parseNumber of \"" + text + "\" is no positive zero");
        return;
    }
    // Below the normal range the value may also be 0.
    const bool tinyAsZero = std::fabs(want.value) < 0x1p-1022 && got == 0;
    require(got == want.value || tinyAsZero, "parseNumber of \"" + text + "\" differs");
}

// The item texts of a file by the rules of readFileNumber; false where the
// read fails with 62.
bool referenceItem(const std::string& b, std::size_t& pos, std::string& item) {
    while (pos < b.size() && b[pos] == ' ') ++pos;
    if (pos >= b.size()) return false;
    item.clear();
    for (; pos < b.size(); ++pos) {
        const char c = b[pos];
        // A carriage return right after a line feed inside an item is skipped, so "1\n\r2" is one
        // item and parses as 12.
        if (c == '\r' && pos > 0 && b[pos - 1] == '\n' && !item.empty()) continue;
        if (c == ' ' || c == ',' || c == '\r') break;
        // Zero bytes are left out. A line feed alone stays in the item and ends nothing.
        if (c != '\0') item += c;
    }
    auto lineEnd = [&] {
        ++pos;
        if (pos < b.size() && b[pos] == '\n') ++pos;
    };
    // Blanks and one comma or line end after them are a single separator, so "1 ,2" holds two
    // items, but "1,,2" holds an empty one between, which reads as 0.
    if (pos < b.size() && b[pos] == ' ') {
        while (pos < b.size() && b[pos] == ' ') ++pos;
        if (pos < b.size() && b[pos] == ',') ++pos;
        else if (pos < b.size() && b[pos] == '\r') lineEnd();
    } else if (pos < b.size() && b[pos] == ',') {
        ++pos;
    } else if (pos < b.size()) {
        lineEnd();
    }
    // An item cut off by the end of the bytes still counts.
    return true;
}

// Steps both readers through the same bytes until the end or the first overflow. Each item uses up
// at least one byte, so the loop ends.
void compareFileItems(const std::string& bytes) {
    platform::InputFile f = platform::inMemory(bytes);
    std::size_t pos = 0;
    std::string item;
    for (;;) {
        const bool more = referenceItem(bytes, pos, item);
        const Parsed want = more ? referenceParse(item) : Parsed{};
        // An item may fit a double and still be too large for a float, as 1E39 is.
        const bool overflow = want.overflow || std::isinf(static_cast<float>(want.value));
        int failure = 0;
        float got = 0;
        try {
            got = platform::readFileNumber(f);
        } catch (const platform::Failure& e) {
            failure = e.number;
        }
        if (!more) {
            require(failure == platform::err::inputPastEnd, "readFileNumber reads past the end");
            return;
        }
        if (overflow) {
            require(failure == platform::err::overflow, "readFileNumber misses the overflow of \"" + item + "\"");
            return;
        }
        require(failure == 0, "readFileNumber fails on \"" + item + "\"");
        const float expected = static_cast<float>(want.value);
        require(got == expected || (std::fabs(expected) < 0x1p-126f && std::fabs(got) < 0x1p-126f),
                "readFileNumber of \"" + item + "\" differs");
        // Both must stand at the same byte, or the next round would compare different items.
        require(f.pos == pos, "readFileNumber stops elsewhere after \"" + item + "\"");
    }
}

void compareFormat(float v) {
    // Infinities and NaN have no decimal digits to compare.
    if (!std::isfinite(v)) return;
    const std::string text = platform::formatNumber(v);
    require(text == referenceFormat(v), "formatNumber differs: " + text + " for " + referenceFormat(v));
    // The text reads back as a float that is written the same way.
    const float back = platform::storeSingle(platform::parseNumber(text));
    // Texts are compared, not floats, because seven digits don't tell all floats apart: 16777216
    // is written 1.677722E+07 and reads back as 16777220.
    require(platform::formatNumber(back) == text, "formatNumber does not read back: " + text);
}

}  // namespace

int numbers(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first four bytes also serve as the bits of a float; they are copied because data need
    // not be aligned for one.
    if (size >= 4) {
        float v = 0;
        std::memcpy(&v, data, 4);
        compareFormat(v);
    }
    compareParse(bytes);
    compareFileItems(bytes);
    return 0;
}

}  // namespace fuzz

VEXO_FUZZ_ENTRY(fuzz::numbers)
