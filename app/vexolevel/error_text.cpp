#include "app/vexolevel/error_text.h"

#include <array>

#include "platform/failure.h"

namespace vexolevel {

namespace {

struct ErrorWords {
    int number;
    const char* words;
};

namespace err = platform::err;

constexpr std::array<ErrorWords, 14> errorWords{{
    {err::radiusNegative, "negative radius"},
    {err::overflow, "a value too large for single precision"},
    {err::tooManyObjects, "more than 200 boxes or points"},
    {err::badFileNameOrNumber, "bad file name or number"},
    {err::fileNotFound, "file not found"},
    {err::deviceIO, "device I/O error"},
    {err::diskFull, "disk full"},
    {err::inputPastEnd, "the file ends early"},
    {err::badFileName, "bad file name"},
    {err::tooManyFiles, "too many files"},
    {err::deviceUnavailable, "device unavailable"},
    {err::permissionDenied, "permission denied"},
    {err::pathFileAccess, "path/file access error"},
    {err::pathNotFound, "path not found"},
}};

}  // namespace

std::string errorText(int number) {
    const std::string n = "error " + std::to_string(number);
    for (const ErrorWords& e : errorWords)
        if (e.number == number) return std::string(e.words) + " (" + n + ")";
    return n;
}

}  // namespace vexolevel
