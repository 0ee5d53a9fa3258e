#include "platform/text_file.h"

#include <io.h>
#include <fcntl.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/name_hash.h"
#include "platform/wide_text_win32.h"

namespace platform {

namespace {

// Where path's last part starts.
std::size_t lastPartAt(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

bool isDirectory(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(wideOf(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int errorNumberOfSystemError(DWORD code, const std::string& path) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: {
            const std::size_t at = lastPartAt(path);
            return at == 0 || isDirectory(path.substr(0, at)) ? err::fileNotFound : err::pathNotFound;
        }
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_DIRECTORY: return err::pathNotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return err::permissionDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return err::fileInUse;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_NO_UNICODE_TRANSLATION: return err::badFileName;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return err::diskFull;
        case ERROR_TOO_MANY_OPEN_FILES: return err::tooManyFiles;
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST: return err::deviceUnavailable;
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE: return err::deviceIO;
        default: return err::pathFileAccess;
    }
}

[[noreturn]] void fail(DWORD code, const std::string& path) { throw Failure(errorNumberOfSystemError(code, path)); }

// Only a file to be read can be missing; a missing name while writing means
// the place for the file is not there.
[[noreturn]] void failWriting(DWORD code, const std::string& path) {
    if (code == ERROR_FILE_NOT_FOUND) throw Failure(err::pathNotFound);
    fail(code, path);
}

// Devices, pipes and consoles have names too; only disk files are levels.
void refuseAllButDiskFiles(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw Failure(err::pathFileAccess);
}

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    std::wstring removeOnClose;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        if (!removeOnClose.empty()) ::DeleteFileW(removeOnClose.c_str());
    }
};

// Other programs may go on reading, writing and renaming the file meanwhile,
// as they may with an open file on POSIX systems.
HANDLE openShared(const std::string& path) {
    return ::CreateFileW(wideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void writeAll(HANDLE h, const char* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(h, data, chunk, &written, nullptr)) failWriting(::GetLastError(), path);
        data += written;
        size -= written;
    }
}

std::size_t readSome(HANDLE h, char* buffer, std::size_t size, const std::string& path) {
    DWORD n = 0;
    if (!::ReadFile(h, buffer, static_cast<DWORD>(size), &n, nullptr)) fail(::GetLastError(), path);
    return n;
}

// Temporary files are named by a hash of the target's name and found again
// by the next save.
std::string temporaryPrefixFor(const std::string& base) { return ".vexoedit-" + shortHashOf(base) + "-"; }
constexpr std::size_t temporaryRandomChars = 6;

// Temporary files of this target left by saves that were killed; a minute
// old at least, so a save running at this moment keeps its own.
void removeStaleTemporaries(const std::string& inDir, const std::string& prefix) {
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : namesIn(inDir.empty() ? "." : inDir)) {
        if (name.size() != prefix.size() + temporaryRandomChars || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::time_t changed = modifiedTime(inDir + name);
        if (changed != 0 && now - changed >= 60) removeFile(inDir + name);
    }
}

std::string randomChars() {
    static unsigned long long state =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32);
    std::string chars;
    for (std::size_t i = 0; i < temporaryRandomChars; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        chars += "abcdefghijklmnopqrstuvwxyz0123456789"[(state >> 33) % 36];
    }
    return chars;
}

// Puts the complete temporary file in the target's place. Windows refuses
// to replace a file that any program has open; one that has the level open
// (the game, a viewer) often lets go within moments, so a refusal is tried
// again for a while before the level is reported as in use. The temporary
// file beside it could be made, so the folder is ours to write in.
void moveIntoPlace(const std::wstring& from, const std::wstring& to, const std::string& path) {
    constexpr int tries = 20;  // 20 times 25 ms
    DWORD code = ERROR_SUCCESS;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
        code = ::GetLastError();
        if (code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED && code != ERROR_LOCK_VIOLATION) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION)
        throw Failure(err::fileInUse);
    failWriting(code, path);
}

// Replaces (or creates) the file at path with what fill writes into a new
// file, by moving that file over it once it is complete.
void replaceFile(const std::string& path, const std::function<void(HANDLE, const std::string&)>& fill) {
    const std::wstring target = wideOf(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) failWriting(code, path);
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        throw Failure(err::pathFileAccess);
    } else if (attributes & FILE_ATTRIBUTE_READONLY) {
        throw Failure(err::permissionDenied);
    }
    const std::size_t at = lastPartAt(path);
    const std::string inDir = path.substr(0, at);
    const std::string prefix = temporaryPrefixFor(path.substr(at));
    removeStaleTemporaries(inDir, prefix);

    Handle tmp;
    std::wstring name;
    for (int attempt = 0; tmp.h == INVALID_HANDLE_VALUE; ++attempt) {
        name = wideOf(inDir + prefix + randomChars());
        tmp.h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (tmp.h == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || attempt > 100))
            failWriting(::GetLastError(), path);
    }
    tmp.removeOnClose = name;
    refuseAllButDiskFiles(tmp.h);

    fill(tmp.h, path);
    if (!::FlushFileBuffers(tmp.h)) failWriting(::GetLastError(), path);
    const HANDLE h = tmp.h;
    tmp.h = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(h)) failWriting(::GetLastError(), path);
    moveIntoPlace(name, target, path);
    tmp.removeOnClose.clear();
}

}  // namespace

OwnedDescriptor::~OwnedDescriptor() {
    if (fd >= 0) ::_close(fd);
}

InputFile openForReading(const std::string& path, Links links) {
    const DWORD attributes = ::GetFileAttributesW(wideOf(path).c_str());
    const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | (links == Links::refuse ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & refused)) throw Failure(err::pathFileAccess);
    Handle opened;
    opened.h = openShared(path);
    if (opened.h == INVALID_HANDLE_VALUE) fail(::GetLastError(), path);
    refuseAllButDiskFiles(opened.h);
    // A descriptor of the C runtime in binary mode: no CR is dropped, and a
    // 0x1A byte ends nothing.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(opened.h), _O_RDONLY | _O_BINARY);
    if (fd < 0) throw Failure(err::tooManyFiles);
    opened.h = INVALID_HANDLE_VALUE;
    InputFile f;
    f.source.fd = fd;
    f.path = path;
    return f;
}

bool refillInput(InputFile& f) {
    constexpr unsigned blockSize = 65536;
    if (f.source.fd < 0) return false;
    f.bytes.resize(blockSize);
    f.pos = 0;
    const int n = ::_read(f.source.fd, f.bytes.data(), blockSize);
    if (n < 0) {
        f.bytes.clear();
        fail(::GetLastError(), f.path);
    }
    f.bytes.resize(static_cast<std::size_t>(n));
    return n > 0;
}

void writeFileAtomically(const std::string& path, const std::string& text) {
    replaceFile(path, [&text](HANDLE h, const std::string& target) { writeAll(h, text.data(), text.size(), target); });
}

bool copyFileAtomically(const std::string& from, const std::string& to, const std::string& unlessItHolds) {
    Handle source;
    source.h = openShared(from);
    if (source.h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return false;
        fail(code, from);
    }
    refuseAllButDiskFiles(source.h);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(source.h, &size)) fail(::GetLastError(), from);
    char buf[65536];
    if (static_cast<unsigned long long>(size.QuadPart) == unlessItHolds.size()) {
        std::string held;
        for (std::size_t n; held.size() <= unlessItHolds.size() && (n = readSome(source.h, buf, sizeof buf, from)) > 0;)
            held.append(buf, n);
        if (held == unlessItHolds) return false;
        if (::SetFilePointer(source.h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) fail(::GetLastError(), from);
    }
    replaceFile(to, [&](HANDLE h, const std::string& target) {
        for (std::size_t n; (n = readSome(source.h, buf, sizeof buf, from)) > 0;) writeAll(h, buf, n, target);
    });
    return true;
}

// The state directory is in the user's own profile, whose access list keeps
// others out; a file there is written as any other.
void writePrivateFile(const std::string& path, const std::string& text) { writeFileAtomically(path, text); }

std::string copyToPrivateFile(const std::string& from, const StateFolder& folder,
                              const std::function<std::string(long long modified, int n)>& nameFor,
                              const std::string& unlessItHolds) {
    const long long modified = modifiedNanoseconds(from);
    std::string name = nameFor(modified, 0);
    for (int n = 1; nameTaken(folder.path + name); ++n) name = nameFor(modified, n);
    const std::string to = folder.path + name;
    if (!copyFileAtomically(from, to, unlessItHolds)) return "";
    // The access list of the folder's own is kept; only the times are taken over.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(wideOf(from).c_str(), GetFileExInfoStandard, &data)) return name;
    Handle h;
    h.h = ::CreateFileW(wideOf(to).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h.h != INVALID_HANDLE_VALUE) ::SetFileTime(h.h, nullptr, &data.ftLastAccessTime, &data.ftLastWriteTime);
    return name;
}

}  // namespace platform
