// The fast ways of the number text against slow references, on seeded
// values: every kind of float, the editor's values, ties and near-ties.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/number_exact.h"
#include "platform/number_text.h"
#include "tests/test_support.h"

namespace {

constexpr int share = vt::sanitizerShare;

float floatOfBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Floats whose exact decimal value has 8 significant digits ending in 5,
// halfway between two 7-digit texts: N / 2^k with N x 5^k of that form.
std::vector<float> exactTies(std::mt19937& rng, int n) {
    std::vector<float> ties;
    std::uniform_int_distribution<int> kPick(0, 11);
    while (static_cast<int>(ties.size()) < n) {
        const int k = kPick(rng);
        std::uint64_t five = 1;
        for (int i = 0; i < k; ++i) five *= 5;
        // M = N x 5^k in [10^7, 10^8), ending in 5 and so odd: N odd.
        std::uniform_int_distribution<std::uint64_t> nPick((10000000 + five - 1) / five, 99999999 / five);
        const std::uint64_t m = nPick(rng) * five;
        if (m % 10 != 5 || m / five >= (1u << 24)) continue;
        const float v = std::ldexp(static_cast<float>(m / five), -k);
        ties.push_back(rng() % 2 ? v : -v);
    }
    return ties;
}

std::vector<float> makeValues() {
    std::mt19937 rng(15);
    std::vector<float> values;
    for (int i = 0; i < 1000000 / share; ++i) {
        const float v = floatOfBits(static_cast<std::uint32_t>(rng()));
        if (std::isfinite(v)) values.push_back(v);
    }
    std::uniform_real_distribution<float> editor(-10000.0f, 10000.0f);
    for (int i = 0; i < 400000 / share; ++i) values.push_back(editor(rng));
    for (float tie : exactTies(rng, 200000 / share)) {
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0f));
        values.push_back(std::nextafter(tie, 2 * tie));
    }
    // Around the powers of ten, where the first digit moves.
    for (int e = -45; e <= 38; ++e) {
        float v = std::nextafter(std::pow(10.0f, static_cast<float>(e)), 0.0f);
        for (int i = 0; i < 8; ++i, v = std::nextafter(v, FLT_MAX)) values.push_back(v);
    }
    return values;
}

const std::vector<float>& sameValues() {
    static const std::vector<float> values = makeValues();
    return values;
}

TEST(NumbersSameness, FastFormatGivesTheExactText) {
    int wrong = 0;
    for (float v : sameValues()) {
        const std::string fast = platform::formatNumber(v);
        const std::string exact = platform::formatNumberExact(v);
        if (fast != exact && ++wrong <= 10) ADD_FAILURE() << std::hexfloat << v << ": " << fast << " but exactly " << exact;
    }
    EXPECT_EQ(wrong, 0);
}

// strtod reads what parseNumber reads once the ignored characters are gone
// and the exponent letter D is written E; a zero has no sign.
double reference(const std::string& t, bool& overflows) {
    std::string s;
    for (char c : t) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        s += (c == 'D' || c == 'd') ? 'E' : c;
    }
    errno = 0;
    const double v = std::strtod(s.c_str(), nullptr);
    overflows = errno == ERANGE && std::isinf(v);
    return v == 0 ? 0.0 : v;
}

std::string digitsOf(std::mt19937& rng, int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>((i == 0 ? '1' + rng() % 9 : '0' + rng() % 10));
    return d;
}

// Numbers of every shape the reading has ways for: up to 25 significant
// digits, powers of ten across and past the doubles' range, blanks inside.
std::string shapedText(std::mt19937& rng) {
    const int n = 1 + static_cast<int>(rng() % 25);
    std::string digits = digitsOf(rng, n);
    if (rng() % 4 == 0) digits = std::string(rng() % 4, '0') + digits;
    const int point = static_cast<int>(rng() % (digits.size() + 2));
    if (point <= static_cast<int>(digits.size())) digits.insert(static_cast<std::size_t>(point), ".");
    std::string t = std::string(rng() % 2 ? "-" : rng() % 2 ? "+" : "") + digits;
    if (rng() % 8 != 0) {
        int tens = 0;
        switch (rng() % 4) {
        case 0: tens = static_cast<int>(rng() % 101) - 50; break;
        case 1: tens = static_cast<int>(rng() % 701) - 360; break;
        case 2: tens = (rng() % 2 ? 1 : -1) * (76 + static_cast<int>(rng() % 10)); break;
        default: tens = static_cast<int>(rng() % 61) - 30; break;
        }
        t += "EeDd"[rng() % 4];
        if (tens < 0 || rng() % 2) t += tens < 0 ? '-' : '+';
        t += std::to_string(std::abs(tens));
    }
    if (rng() % 10 == 0) t.insert(rng() % (t.size() + 1), 1, " \t\r\n"[rng() % 4]);
    return t;
}

// Exact halves between two neighbouring doubles that 16 to 19 digits
// write, and the texts one unit of their last digit away.
std::vector<std::string> halfTexts(std::mt19937& rng) {
    std::uniform_int_distribution<std::uint64_t> significand(std::uint64_t{1} << 52, (std::uint64_t{1} << 53) - 1);
    std::vector<std::string> texts;
    // (2m + 1) x 2^(s - 1) as a whole number, and (2m + 1) / 2^k written as (2m + 1) x 5^k E-k.
    const int s = 1 + static_cast<int>(rng() % 11);
    const int k = static_cast<int>(rng() % 5);
    std::uint64_t whole = significand(rng) * 2 + 1, fraction = whole;
    whole <<= s - 1;
    for (int i = 0; i < k; ++i) fraction *= 5;
    for (const std::uint64_t w : {whole - 1, whole, whole + 1}) texts.push_back(std::to_string(w));
    const std::string tail = "E-" + std::to_string(k);
    for (const std::uint64_t w : {fraction - 1, fraction, fraction + 1}) texts.push_back(std::to_string(w) + tail);
    texts.push_back(std::to_string(whole) + "000E-3");
    return texts;
}

std::vector<std::string> sameTexts() {
    std::vector<std::string> texts;
    const std::vector<float>& values = sameValues();
    for (std::size_t i = 0; i < values.size(); i += 2) {
        const std::string t = platform::formatNumber(values[i]);
        texts.push_back(t);
        texts.push_back(t + "7");
        texts.push_back(t.substr(0, t.size() - 1));
    }
    std::mt19937 rng(1515);
    const std::string alphabet = "0123456789000000.+-EeDd \t\r\n";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1), length(0, 30);
    for (int i = 0; i < 300000 / share; ++i) {
        std::string t(length(rng), ' ');
        for (char& c : t) c = alphabet[letter(rng)];
        texts.push_back(t);
    }
    for (int i = 0; i < 300000 / share; ++i) texts.push_back(shapedText(rng));
    for (int i = 0; i < 20000 / share; ++i)
        for (std::string& t : halfTexts(rng)) texts.push_back(std::move(t));
    return texts;
}

TEST(NumbersSameness, ParseGivesWhatStrtodReads) {
    int wrong = 0;
    for (const std::string& t : sameTexts()) {
        bool overflows = false;
        const double expected = reference(t, overflows);
        if (overflows) {
            if (vt::failureOf([&] { platform::parseNumber(t); }) != platform::err::overflow && ++wrong <= 10)
                ADD_FAILURE() << '"' << t << "\" does not overflow";
            continue;
        }
        const double got = platform::parseNumber(t);
        // Below the doubles' normal range only the stored single counts.
        const bool same = std::fabs(expected) < DBL_MIN ? static_cast<float>(got) == static_cast<float>(expected)
                                                        : got == expected && !std::signbit(got) == !std::signbit(expected);
        if (!same && ++wrong <= 10) ADD_FAILURE() << '"' << t << "\" gives " << got << ", strtod " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
