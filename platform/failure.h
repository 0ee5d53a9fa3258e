#pragma once
#include <exception>

namespace platform {

// A failure of an operation: it stops where it happened and carries its
// error number to the one error handler.
struct Failure : std::exception {
    int number;
    explicit Failure(int n) : number(n) {}
    const char* what() const noexcept override { return "vexoedit failure"; }
};

// Error numbers of file access and the other failures.
namespace err {
constexpr int radiusNegative = 5;
constexpr int overflow = 6;
constexpr int tooManyObjects = 9;
constexpr int badFileNameOrNumber = 52;
constexpr int fileNotFound = 53;
constexpr int fileInUse = 55;  // held open by another program (Windows)
constexpr int deviceIO = 57;
constexpr int diskFull = 61;
constexpr int inputPastEnd = 62;
constexpr int badFileName = 64;
constexpr int tooManyFiles = 67;
constexpr int deviceUnavailable = 68;
constexpr int permissionDenied = 70;
constexpr int pathFileAccess = 75;
constexpr int pathNotFound = 76;
}  // namespace err

}  // namespace platform
