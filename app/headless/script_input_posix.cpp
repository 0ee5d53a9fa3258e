/*
 * Opens a key script and serves its bytes to a stream one block at a time. openScript makes the
 * wake pipe, checks what the path is, and hands back a descriptor or a refusal; the ScriptInput
 * given that descriptor closes it. underflow polls the script and the wake pipe together, so
 * wakeScriptInput can end a wait from another thread and have the stop signal looked at again.
 */
#include "app/headless/script_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/keyboard.h"
#include "platform/stop_signals.h"

namespace headless {

namespace {

// Written to by wakeScriptInput; made before the signal thread starts.
int wakePipe[2] = {-1, -1};

void makeWakePipe() {
    // Made once: a later call finds the descriptors and does nothing. On failure both ends are -1,
    // and underflow then polls the script alone.
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
}

std::string refusalFor(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return path + " is a directory, not a key script";
    return path + " is a device, not a key script (a file, a pipe, a FIFO or a terminal is)";
}

// A character device is taken only when it is a terminal; a FIFO's open
// waits for a writer, as a reader of a pipe waits for its keys.
OpenedScript checked(int fd, const std::string& path, bool own) {
    OpenedScript s;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        s.refusal = "cannot read " + path + ": " + std::strerror(errno);
    } else if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
               (S_ISCHR(st.st_mode) && ::isatty(fd))) {
        s.fd = fd;
        s.regular = S_ISREG(st.st_mode);
        return s;
    } else {
        s.refusal = refusalFor(path, st);
    }
    // A refused descriptor is closed only when openScript opened it; standard input stays open.
    if (own) ::close(fd);
    return s;
}

}  // namespace

OpenedScript openScript(const std::string& path) {
    makeWakePipe();
    if (path == "-") return checked(0, "standard input", false);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {-1, false, "cannot read " + path + ": " + std::strerror(errno)};
    if (S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode)) return {-1, false, refusalFor(path, st)};
    // Non-blocking only for a device, whose open must not wait; a FIFO's open
    // waits for its writer.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (S_ISCHR(st.st_mode) ? O_NONBLOCK : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return {-1, false, "cannot read " + path + ": " + std::strerror(errno)};
    OpenedScript s = checked(fd, path, true);
    // O_NONBLOCK was just for the open; a terminal that passed the check goes back to blocking
    // reads.
    if (s.fd >= 0 && S_ISCHR(st.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return s;
}

ScriptInput::~ScriptInput() {
    // Leaves descriptor 0, standard input, open and skips -1.
    if (fd_ > 0) ::close(fd_);
}

ScriptInput::int_type ScriptInput::underflow() {
    using clock = std::chrono::steady_clock;
    const auto idleAt = clock::now() + std::chrono::milliseconds(platform::idleDelayMs);
    bool idled = false;
    for (;;) {
        if (platform::stopSignal()) return traits_type::eof();
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(idleAt - clock::now()).count();
        // Until the idle work has run, the timeout is what remains of the idle delay; after it, -1
        // waits without limit, so the work runs at most once per call.
        const int ready = ::poll(fds, wakePipe[0] >= 0 ? 2 : 1, idled ? -1 : static_cast<int>(left > 0 ? left : 0));
        if (ready < 0 && errno != EINTR) return traits_type::eof();
        if (ready == 0 && !idled) {
            platform::doIdleWork();
            idled = true;
        }
        // Any revents count, not just POLLIN: a hang-up has to reach read, which reports the end.
        // A wake alone goes round to the stop check.
        if (ready <= 0 || fds[0].revents == 0) continue;
        const ssize_t n = ::read(fd_, block_.data(), block_.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return traits_type::eof();
        setg(block_.data(), block_.data(), block_.data() + n);
        return traits_type::to_int_type(block_[0]);
    }
}

void wakeScriptInput() {
    if (wakePipe[1] < 0) return;
    const char byte = 1;
    // The pipe does not block, so when it is full the byte is dropped; those already in it wake
    // the poll anyway.
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
}

}  // namespace headless
