/*
 * Lets a path of - stand for the standard streams when naming, reading and writing. Reading
 * gathers blocks until the end of input or the size limit, writing loops until the whole text is
 * out, and other paths go to an atomic file write. Failures are reported here through say, so a
 * caller only has to stop on none or false.
 */
#include "app/vexolevel/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "app/vexolevel/error_text.h"
#include "app/vexolevel/level_input.h"
#include "platform/failure.h"
#include "platform/text_file.h"

namespace vexolevel {

std::string inputName(const std::string& path) { return path == standardStream ? "standard input" : path; }
std::string outputName(const std::string& path) { return path == standardStream ? "standard output" : path; }

std::optional<std::string> readStandardInput(std::size_t maxBytes) {
    std::string all;
    char block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
        // End of input; empty input gives an empty string, which differs from the none of a
        // failure.
        if (n == 0) return all;
        if (n < 0) {
            if (errno == EINTR) continue;
            say(std::string("standard input: cannot be read: ") + std::strerror(errno));
            return std::nullopt;
        }
        all.append(block, static_cast<std::size_t>(n));
        // Checked after each block, so the text held passes the limit by at most one block.
        if (all.size() > maxBytes) {
            say("standard input: cannot be read: more than " + std::to_string(maxBytes >> 20) + " MB");
            return std::nullopt;
        }
    }
}

bool writeOutput(const std::string& path, const std::string& text) {
    if (path != standardStream) {
        try {
            platform::writeFileAtomically(path, text);
            return true;
        } catch (const platform::Failure& f) {
            say(path + ": cannot be written: " + errorText(f.number));
            return false;
        }
    }
    // A reader that went away is a failure to report, not a signal to die of.
#ifdef SIGPIPE  // Windows has no such signal: a write just fails
    std::signal(SIGPIPE, SIG_IGN);
#endif
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so it is reported as EIO instead of looping for good.
        if (n <= 0) {
            say(std::string("standard output: cannot be written: ") + std::strerror(n < 0 ? errno : EIO));
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace vexolevel
