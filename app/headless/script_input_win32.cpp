#include "app/headless/script_input.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/keyboard.h"
#include "platform/stop_signals.h"
#include "platform/wide_text_win32.h"

namespace headless {

namespace {

// A pipe has no wait that a stop can end, so a wait for its keys looks for
// them (and for a stop) this often.
constexpr auto pipeLook = std::chrono::milliseconds(10);

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// Disk files, pipes and a console are scripts; another device is not.
OpenedScript checked(int fd, const std::string& path, bool own) {
    OpenedScript s;
    const DWORD type = ::GetFileType(handleOf(fd));
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || (type == FILE_TYPE_CHAR && ::_isatty(fd))) {
        s.fd = fd;
        s.regular = type == FILE_TYPE_DISK;
        return s;
    }
    s.refusal = path + " is a device, not a key script (a file, a pipe or a console is)";
    if (own) ::_close(fd);
    return s;
}

}  // namespace

OpenedScript openScript(const std::string& path) {
    if (path == "-") return checked(0, "standard input", false);
    const std::wstring wide = platform::wideOf(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {-1, false, path + " is a directory, not a key script"};
    const int fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return {-1, false, "cannot read " + path + ": " + std::strerror(errno)};
    return checked(fd, path, true);
}

ScriptInput::~ScriptInput() {
    if (fd_ > 0) ::_close(fd_);
}

ScriptInput::int_type ScriptInput::underflow() {
    using clock = std::chrono::steady_clock;
    const auto idleAt = clock::now() + std::chrono::milliseconds(platform::idleDelayMs);
    bool idled = false;
    const HANDLE h = handleOf(fd_);
    const bool pipe = ::GetFileType(h) == FILE_TYPE_PIPE;
    for (;;) {
        if (platform::stopSignal()) return traits_type::eof();
        DWORD waiting = 0;
        if (pipe && ::PeekNamedPipe(h, nullptr, 0, nullptr, &waiting, nullptr) && waiting == 0) {
            if (!idled && clock::now() >= idleAt) {
                platform::doIdleWork();
                idled = true;
            }
            std::this_thread::sleep_for(pipeLook);
            continue;
        }
        // A pipe whose writer has gone reads as its end.
        const int n = ::_read(fd_, block_.data(), static_cast<unsigned>(block_.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return traits_type::eof();
        setg(block_.data(), block_.data(), block_.data() + n);
        return traits_type::to_int_type(block_[0]);
    }
}

// The wait for a pipe sees the stop by itself within pipeLook.
void wakeScriptInput() {}

}  // namespace headless
