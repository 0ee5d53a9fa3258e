#pragma once
// The text form of numbers, on screen and in level files.
#include <array>
#include <string>
#include <string_view>

namespace platform {

// Longest text of formatNumber.
constexpr int maxNumberText = 13;

// A sign position (blank or "-") and up to 7 significant digits.
std::string formatNumber(float v);
// formatNumber and one blank: how every number is printed and written.
std::string printForm(float v);
// Room for the print form of any number.
using PrintBuffer = std::array<char, maxNumberText + 1>;
// The print form of v, written into buf.
std::string_view printFormIn(PrintBuffer& buf, float v);
// The print form of v written at out, which has room for maxNumberText + 1
// characters; gives its end.
char* writePrintForm(char* out, float v);
// The value of the longest fitting beginning of t; 0 when there is none.
// Raises overflow (6) only when the value is beyond even double precision.
double parseNumber(std::string_view t);
// The single-precision value nearest v; raises overflow (6) when v is too large.
float storeSingle(double v);

}  // namespace platform
