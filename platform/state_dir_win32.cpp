#include "platform/state_dir.h"

#include <windows.h>

#include <cstdlib>

#include "platform/failure.h"
#include "platform/wide_text_win32.h"

namespace platform {

namespace {

bool isAbsolute(const std::wstring& p) {
    const bool drive = p.size() >= 3 && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/');
    const bool share = p.size() >= 2 && (p[0] == L'\\' || p[0] == L'/') && (p[1] == L'\\' || p[1] == L'/');
    return drive || share;
}

// Every missing directory from the top down; the drive or share itself is
// never made.
void makeDirectories(const std::wstring& dir) {
    for (std::size_t at = dir.find(L'\\', 3); at != std::wstring::npos; at = dir.find(L'\\', at + 1)) {
        const std::wstring part = dir.substr(0, at);
        if (::CreateDirectoryW(part.c_str(), nullptr)) continue;
        const DWORD code = ::GetLastError();
        if (code == ERROR_ALREADY_EXISTS) continue;
        // The parts of a share's name cannot be made, nor need to be.
        if (code == ERROR_ACCESS_DENIED && (::GetFileAttributesW(part.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (code == ERROR_PATH_NOT_FOUND || code == ERROR_BAD_NETPATH || code == ERROR_INVALID_NAME) {
            if (::GetFileAttributesW(part.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        }
        throw Failure(code == ERROR_ACCESS_DENIED ? err::permissionDenied : err::pathNotFound);
    }
}

// %variable%\vexoedit\ with `sub` inside it; empty when the variable names no
// absolute place.
std::wstring userDirectory(const wchar_t* variable, const std::string& sub) {
    const wchar_t* base = ::_wgetenv(variable);
    if (!base || !isAbsolute(base)) return L"";
    std::wstring dir = base;
    while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
    dir += L"\\vexoedit\\" + (sub.empty() ? std::wstring() : wideOf(sub) + L"\\");
    for (wchar_t& c : dir)
        if (c == L'/') c = L'\\';
    return dir;
}

std::string madeDirectory(const std::wstring& dir) {
    if (dir.empty()) throw Failure(err::pathNotFound);
    makeDirectories(dir);
    return utf8Of(dir);
}

}  // namespace

// State (recovery copies, backups) in %LOCALAPPDATA%, which stays on this
// machine; settings in %APPDATA%, which roams with the user.
std::string stateDirectory(const std::string& sub) { return madeDirectory(userDirectory(L"LOCALAPPDATA", sub)); }

StateFolder openStateFolder(const std::string& sub) { return {stateDirectory(sub), OwnedDescriptor()}; }

std::string configDirectoryName() { return utf8Of(userDirectory(L"APPDATA", "")); }

std::string configDirectory() { return madeDirectory(userDirectory(L"APPDATA", "")); }

}  // namespace platform
