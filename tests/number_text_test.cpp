/*
 * Checks how numbers become text and text becomes numbers, for single values and for items read
 * from file bytes. Formatting starts from a single, while parsing gives a double that storeSingle
 * then narrows, so a value may parse well and still overflow when stored. The digit entry tests
 * chain these steps the way typing and rubbing out do. The file tests go through an in-memory file
 * whose position shows how much a read has used up. Failures are compared by their error number.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_number.h"
#include "platform/number_text.h"
#include "platform/failure.h"
#include "tests/test_support.h"

namespace {

using platform::formatNumber;
using platform::parseNumber;
using platform::storeSingle;

using vt::failureOf;

TEST(NumbersFormat, Table) {
    struct Case {
        float v;
        const char* text;
    };
    // The rows fix the rules: a blank stands where a minus would, no zero precedes the point, and
    // at most seven significant digits are kept. Small values stay plain while they fit seven
    // decimals: .0000001 does, but .00000015 needs eight and becomes 1.5E-07. Seven whole digits
    // stay plain, and 10000000 becomes 1E+07.
    const Case cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {5.0f, " 5"},
        {-3.0f, "-3"},
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {100.25f, " 100.25"},
        {123.456789f, " 123.4568"},
        {1.0f / 3.0f, " .3333333"},
        {2.0f / 3.0f, " .6666667"},
        {1234567.0f, " 1234567"},
        {1234567.5f, " 1234568"},
        {1234566.5f, " 1234567"},  // half away from zero, not to even
        {12345678.0f, " 1.234568E+07"},
        {10000000.0f, " 1E+07"},
        {0.7f, " .7"},  // 0.69999998807...
        {0.0000001f, " .0000001"},
        {0.00000015f, " 1.5E-07"},
        {-0.00000015f, "-1.5E-07"},
        {0.01234567f, " 1.234567E-02"},
        {0.00001f, " .00001"},
        {0.00000001f, " 1E-08"},
        {1200.0f, " 1200"},
        {-9999999.0f, "-9999999"},
        {FLT_MAX, " 3.402823E+38"},
        {-FLT_MAX, "-3.402823E+38"},
        {FLT_MIN, " 1.175494E-38"},
        {std::nextafter(0.0f, 1.0f), " 1.401298E-45"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.v), c.text) << "value " << c.v;
    EXPECT_EQ(platform::printForm(5), " 5 ");
    EXPECT_EQ(platform::printForm(-3), "-3 ");
}

TEST(NumbersParse, Table) {
    struct Case {
        std::string text;
        double value;
    };
    // Blanks, tabs and line ends are skipped even inside a number, and reading stops at the first
    // character that can't continue it, so "1-2" gives 1. An exponent without digits counts as
    // none. In the last row the 1 stands at decimal place 401, and E401 brings it back to 1, so
    // neither the zeros nor the exponent may be judged alone.
    const Case cases[] = {
        {"", 0},
        {" ", 0},
        {"-", 0},
        {"-0", 0},
        {"- 0.000E7", 0},
        {"1E5", 100000},
        {"1e5", 100000},
        {"1D5", 100000},
        {"1d-2", 0.01},
        {"+7", 7},
        {"12abc", 12},
        {".5", 0.5},
        {"5.", 5},
        {"1 2", 12},
        {"- 5", -5},
        {"1\t2\r\n3", 123},
        {"1E", 1},
        {"1E+", 1},
        {"1-2", 1},
        {"1.2.3", 1.2},
        {" 123", 123},
        {"12345678", 12345678},
        {"E5", 0},
        {"abc", 0},
        {"&H10", 0},
        {"-2.5E-3", -0.0025},
        {"1E-99999999999999999999", 0},
        {"0E99999999999999999999", 0},
        {"00000000000000000000000000000000000000000000000000000001", 1},
        {"." + std::string(400, '0') + "1E401", 1},
    };
    for (const auto& c : cases) {
        const double v = parseNumber(c.text);
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        // -0.0 == 0.0 holds, so the comparison above can't see the sign; "-0" and "-" must give a
        // zero without one.
        if (c.value == 0) {
            EXPECT_FALSE(std::signbit(v)) << '"' << c.text << '"';
        }
    }
}

TEST(NumbersParse, BeyondDoubleOverflows) {
    // 1.8E308 lies just past the largest double, about 1.7977E308, which must itself still be
    // read.
    for (const char* t : {"1E400", "-1E400", "1E99999999999999999999", "1.8E308"})
        EXPECT_EQ(failureOf([&] { parseNumber(t); }), platform::err::overflow) << t;
    EXPECT_EQ(parseNumber("1.7976931348623157E308"), DBL_MAX);
}

TEST(NumbersStore, RoundsToNearestAndOverflowsPastTheLargestFloat) {
    // Above 2^24 singles are 2 apart, so 16777217 lies midway between 16777216 and 16777218 and
    // goes to the one with the even significand.
    EXPECT_EQ(storeSingle(16777217.0), 16777216.0f);  // ties to even
    EXPECT_EQ(storeSingle(16777219.0), 16777220.0f);
    EXPECT_EQ(storeSingle(parseNumber("3.4028235E+38")), FLT_MAX);
    // This is midway between FLT_MAX and 2^128. The tie would round up to 2^128, which no single
    // holds, so the overflow starts exactly here and the next double below still gives FLT_MAX.
    const double firstOverflow = 0x1.ffffffp127;
    EXPECT_EQ(storeSingle(std::nextafter(firstOverflow, 0.0)), FLT_MAX);
    EXPECT_EQ(storeSingle(-std::nextafter(firstOverflow, 0.0)), -FLT_MAX);
    for (double v : {firstOverflow, -firstOverflow, 1e39, 1e300})
        EXPECT_EQ(failureOf([&] { storeSingle(v); }), platform::err::overflow) << v;
}

// Typing a digit appends it to the shown text; Backspace drops the last character.
TEST(NumbersDigitEntry, BuiltOnFormatAndParse) {
    // Needs a text that isn't empty, as pop_back on an empty string is undefined.
    auto dropLast = [](std::string s) {
        s.pop_back();
        return s;
    };
    EXPECT_EQ(formatNumber(12) + "3", " 123");
    EXPECT_EQ(storeSingle(parseNumber(formatNumber(12) + "3")), 123.0f);
    EXPECT_EQ(storeSingle(parseNumber(formatNumber(1234567) + "8")), 12345678.0f);
    // The digit lands behind the exponent, which turns 7 into 79: a double holds 1.234568E+79, a
    // single does not.
    EXPECT_EQ(formatNumber(12345678) + "9", " 1.234568E+079");
    EXPECT_EQ(failureOf([] { storeSingle(parseNumber(formatNumber(12345678) + "9")); }), platform::err::overflow);
    // The dropped 7 leaves exponent 0, so 12345678 shrinks to 1.234568.
    EXPECT_EQ(dropLast(formatNumber(12345678)), " 1.234568E+0");
    EXPECT_EQ(storeSingle(parseNumber(dropLast(formatNumber(12345678)))), 1.234568f);
    // Just "-" or a blank is left, and both read as 0.
    EXPECT_EQ(parseNumber(dropLast(formatNumber(-5))), 0.0);
    EXPECT_EQ(parseNumber(dropLast(formatNumber(7))), 0.0);
}

// Every item of bytes, read until the file is used up.
std::vector<float> readAll(const std::string& bytes) {
    platform::InputFile f = platform::inMemory(bytes);
    std::vector<float> items;
    for (;;) {
        try {
            items.push_back(platform::readFileNumber(f));
        } catch (const platform::Failure& e) {
            EXPECT_EQ(e.number, platform::err::inputPastEnd);
            // Running out must happen at the very end, with no bytes left over.
            EXPECT_EQ(f.pos, bytes.size());
            return items;
        }
        // An item uses up at least one byte, so more items than this mean that the position stands
        // still; without the check the loop would not end.
        if (items.size() > bytes.size() + 1) {
            ADD_FAILURE() << "reading does not advance";
            return items;
        }
    }
}

TEST(NumbersFileItems, Table) {
    struct Case {
        std::string bytes;
        std::vector<float> items;
    };
    using namespace std::string_literals;
    // Blanks, commas and a CR end an item, while a lone line feed, a tab or a NUL is dropped from
    // inside it. An empty place between commas or an empty line counts as 0, but blanks at the end
    // of the file give no item. The s suffix keeps the NUL in the string, and the octal escape
    // ends after three digits, so the 2 is a character of its own.
    const Case cases[] = {
        {" 3  2  0 \r\n", {3, 2, 0}},
        {"1,2", {1, 2}},
        {"1,,2", {1, 0, 2}},
        {"1 , 2 ,3", {1, 2, 3}},
        {"5\n3\n", {53}},  // a line feed alone separates nothing
        {"1\t2 ", {12}},
        {" 1 \r\n\r\n 2 \r\n", {1, 0, 2}},
        {" 1 \r\n   \r\n 2 \r\n", {1, 0, 2}},
        {"\r\n5 ", {0, 5}},
        {"1\r2\r\n3", {1, 2, 3}},
        {"1\n\r2 ", {12}},  // CR right after LF stays in the item
        {"1\n\r\r2", {1, 2}},
        {"4\0002 7"s, {42, 7}},
        {"abc 4 x", {0, 4, 0}},
        {" 1.5E+02 -.25 ", {150, -0.25f}},
        {"7", {7}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.bytes), c.items) << '"' << c.bytes << '"';
}

TEST(NumbersFileItems, LineEndIsConsumedWithTheLastItem) {
    platform::InputFile f = platform::inMemory(" 3  2  0 \r\n 9 ");
    for (float v : {3.0f, 2.0f, 0.0f}) EXPECT_EQ(platform::readFileNumber(f), v);
    // The first line is 9 characters and CR LF, so the next read starts at byte 11, the blank
    // before the 9.
    EXPECT_EQ(f.pos, 11u);
}

TEST(NumbersFileItems, TooLargeForSingleOverflows) {
    // 3.5E+38 fits a double but passes the largest single, about 3.4028E+38. The item before it
    // must still be read.
    platform::InputFile f = platform::inMemory(" 1  3.5E+38  2 ");
    EXPECT_EQ(platform::readFileNumber(f), 1.0f);
    EXPECT_EQ(failureOf([&] { platform::readFileNumber(f); }), platform::err::overflow);
}

}  // namespace
