/*
 * Finds the words for an error number by walking a small fixed table, with a general phrase for
 * numbers not in it.
 */
#include "app/window/failure_words.h"

#include <array>

#include "platform/failure.h"

namespace window {

namespace {

struct Meaning {
    int number;
    // Views a string literal, so the result of failureWords stays valid after the call.
    std::string_view words;
};

namespace err = platform::err;

// The numbers the editor raises.
constexpr std::array<Meaning, 12> meanings{{
    {err::overflow, "number too large"},
    {err::tooManyObjects, "more objects than a level holds"},
    {err::fileNotFound, "file not found"},
    {err::deviceIO, "device input/output error"},
    {err::diskFull, "disk full"},
    {err::inputPastEnd, "input past end of file"},
    {err::badFileName, "bad file name"},
    {err::tooManyFiles, "too many files"},
    {err::deviceUnavailable, "device unavailable"},
    {err::permissionDenied, "permission denied"},
    {err::pathFileAccess, "path or file access error"},
    {err::pathNotFound, "path not found"},
}};

}  // namespace

std::string_view failureWords(int number) {
    // A spare array element would be zeroed and give number 0 empty words, so the size must equal
    // the rows.
    for (const Meaning& m : meanings)
        if (m.number == number) return m.words;
    return "unknown error";
}

}  // namespace window
