/*
 * Maps error numbers to short phrases through a fixed table searched from the front. A number
 * outside the table gives an empty optional, so the caller can tell it from a known one and print
 * the bare number.
 */
#include "app/shared/failure_words.h"

#include <array>

#include "platform/failure.h"

namespace shared {

namespace {

struct Meaning {
    int number;
    std::string_view words;
};

namespace err = platform::err;

// Change the count together with the entries: too small does not compile, too large adds an entry
// with number 0 and empty words. The views point at literals, so they stay valid after the return.
constexpr std::array<Meaning, 15> meanings{{
    {err::radiusNegative, "negative radius"},
    {err::overflow, "a value too large for single precision"},
    {err::tooManyObjects, "more than 200 boxes or points"},
    {err::badFileNameOrNumber, "bad file name or number"},
    {err::fileNotFound, "file not found"},
    {err::fileInUse, "in use by another program"},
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

std::optional<std::string_view> failureWords(int number) {
    for (const Meaning& m : meanings)
        if (m.number == number) return m.words;
    return std::nullopt;
}

}  // namespace shared
