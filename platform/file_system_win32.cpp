/*
 * Answers the same questions through the Windows API. Paths come in as UTF-8, are widened for the
 * W functions, and names found are turned back into UTF-8. Failures show as an empty result, 0 or
 * false. The StateFolder versions work by the folder's path and pass on to the plain ones, and
 * both time functions share one query.
 */
#include "platform/file_system.h"

#include <windows.h>

#include <filesystem>

#include "platform/wide_text_win32.h"

namespace platform {

namespace {

// FILETIME counts 100 ns steps from 1601, time_t seconds from 1970.
long long unixNanosecondsOf(const FILETIME& t) {
    const unsigned long long ticks = (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    // Shifts the start to 1970 and turns 100 ns steps into nanoseconds: 116444736010000000 ticks
    // leave 10000000, which is 1000000000 ns, one second.
    return (static_cast<long long>(ticks) - 116444736000000000LL) * 100;
}

}  // namespace

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    // The search takes a pattern, so "\*" is added to match every entry of the folder.
    const HANDLE h = ::FindFirstFileW((wideOf(dir) + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    // The first entry arrived with the opening call, so it is handled before the next is asked
    // for.
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(utf8Of(name));
    } while (::FindNextFileW(h, &found));
    ::FindClose(h);
    return names;
}

bool nameTaken(const std::string& path) { return ::GetFileAttributesW(wideOf(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

long long modifiedNanoseconds(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(wideOf(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    return unixNanosecondsOf(data.ftLastWriteTime);
}

// A failed query gives 0, which the division leaves at 0.
std::time_t modifiedTime(const std::string& path) { return static_cast<std::time_t>(modifiedNanoseconds(path) / 1000000000); }

bool moveToFreeName(const std::string& from, const std::string& to) {
    // Without a flag to replace, the call fails when the new name exists, which is what keeps
    // another file from being overwritten. Write-through makes it return only once the move is on
    // disk.
    return ::MoveFileExW(wideOf(from).c_str(), wideOf(to).c_str(), MOVEFILE_WRITE_THROUGH);
}

void removeFile(const std::string& path) { ::DeleteFileW(wideOf(path).c_str()); }

std::vector<std::string> namesIn(const StateFolder& folder) { return namesIn(folder.path); }

// The name is appended directly, so folder.path has to end in a separator.
void removeFile(const StateFolder& folder, const std::string& name) { removeFile(folder.path + name); }

std::tm localTimeOf(std::time_t t) { return *std::localtime(&t); }

std::string lastPartOf(const std::string& path) {
    // Both separators count, since Windows accepts either: "a/b\c" gives "c".
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string folderPartOf(const std::string& path) { return path.substr(0, path.size() - lastPartOf(path).size()); }

std::string withOwnSeparators(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string absoluteFolderOf(const std::string& path) {
    const std::string folder = folderPartOf(path);
    const std::wstring named = wideOf(folder.empty() ? "." : folder);
    // With no buffer the call returns the size needed, including the final NUL. The second call
    // returns the length without it, so the resize also cuts the NUL off.
    const DWORD n = ::GetFullPathNameW(named.c_str(), 0, nullptr, nullptr);
    if (n == 0) return "";
    std::wstring full(n, L'\0');
    full.resize(::GetFullPathNameW(named.c_str(), n, full.data(), nullptr));
    // GetFullPathNameW only works on the text, so whether the folder exists has to be asked
    // separately.
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return "";
    if (full.back() != L'\\' && full.back() != L'/') full += L'\\';
    return utf8Of(full);
}

std::string inCurrentDirectory(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? name : (here / name).string();
}

std::string absoluteNormalPath(const std::string& path) {
    std::error_code ec;
    std::string normal = std::filesystem::absolute(path, ec).lexically_normal().string();
    return ec ? "" : normal;
}

long processNumber() { return static_cast<long>(::GetCurrentProcessId()); }

}  // namespace platform
