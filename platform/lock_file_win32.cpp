#include "platform/lock_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/failure.h"
#include "platform/wide_text_win32.h"

namespace platform {

// The lock is the open file itself: shared with nobody but a deleter, so any
// other run that opens it meets a sharing violation until this run ends.
int takeNewLock(const std::string& path) {
    const HANDLE h = ::CreateFileW(wideOf(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_SHARING_VIOLATION) return -1;
        throw Failure(code == ERROR_ACCESS_DENIED ? err::permissionDenied
                      : code == ERROR_PATH_NOT_FOUND ? err::pathNotFound
                                                     : err::pathFileAccess);
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR);
    if (fd < 0) {
        ::CloseHandle(h);
        throw Failure(err::tooManyFiles);
    }
    return fd;
}

bool lockHeld(const std::string& path) {
    const HANDLE h = ::CreateFileW(wideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

void dropLock(int lock) { ::_close(lock); }

}  // namespace platform
