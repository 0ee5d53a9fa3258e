#pragma once
// How items of a level file look to a person reading it, and numbers in
// messages.
#include <string>
#include <string_view>

namespace vexolevel {

// The bytes of an item read together with its separator, as a text editor
// shows them: without blanks, commas and carriage-return line ends.
std::string visibleText(std::string_view read);

// A sign, digits with at most one point, an optional exponent: the forms a
// reader of the file takes for a number.
bool plainNumber(std::string_view text);

bool hasDigit(std::string_view text);

// The text quoted, control bytes escaped; "..." after it when it is cut
// to the first 60 bytes.
std::string quoted(std::string_view text);

// The shortest text that reads back as v; digits without a point or an
// exponent only when they are the value exactly.
std::string valueText(float v);
// valueText of a whole number below 2^24 whose digits alone are its text,
// written at out (16 bytes); the end of what it wrote, or nullptr for any other value.
char* wholeValueText(char* out, float v);
// The same by way of the shortest scientific digits, slower but plainly
// right for every value; the tests hold valueText against it.
std::string valueTextExact(float v);

}  // namespace vexolevel
