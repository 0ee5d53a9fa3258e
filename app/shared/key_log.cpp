/*
 * Writes keys as key-script tokens, and notes as comment lines, to one open file. The functions
 * share the static keyLog, whose descriptor is -1 while nothing is logged; logKey and logNote then
 * write nothing. openKeyLog has to come first and replaces a log already open. When a later write
 * fails, stopLog reports it and closes the log.
 */
#include "app/shared/key_log.h"

#include <fcntl.h>
#include <unistd.h>

// Windows' names: its descriptors open in text mode unless told otherwise.
#ifdef _WIN32
#define O_CLOEXEC (O_NOINHERIT | O_BINARY)
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/shared/key_names.h"
#include "platform/standard_error.h"

namespace shared {

namespace {

struct KeyLog {
    int fd = -1;
    std::string path;
};

KeyLog keyLog;

// Comment lines for a text that may hold line ends.
std::string commented(std::string_view text) {
    std::string lines;
    // The bound includes text.size(), so an empty text still gives one "# " line, and "a\n" gives
    // "# a" followed by an empty comment.
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t end = std::min(text.find('\n', from), text.size());
        lines += "# " + std::string(text.substr(from, end - from)) + "\n";
        from = end + 1;
    }
    return lines;
}

// The whole text with one write call where the system allows, so a crash
// leaves whole lines.
bool writeAll(std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(keyLog.fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure, so the loop cannot spin without progress; a short write
        // goes on with the rest.
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Call it straight after the failed write, while errno still holds the reason, and before close
// can change it.
void stopLog() {
    platform::sayOnStandardError("vexoedit: the key log " + keyLog.path + " could not be written (" + std::strerror(errno) +
                                 "); keys are no longer logged\n");
    ::close(keyLog.fd);
    keyLog.fd = -1;
}

}  // namespace

std::string openKeyLog(const std::string& path, std::string_view header) {
    if (keyLog.fd >= 0) ::close(keyLog.fd);
    // Cleared before the open, so a failed one leaves logging off instead of keeping a closed
    // descriptor.
    keyLog = {};
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    keyLog = {fd, path};
    if (!header.empty() && !writeAll(commented(header))) {
        // Saved first because close may overwrite errno.
        std::string why = std::strerror(errno);
        ::close(fd);
        keyLog = {};
        return why;
    }
    return "";
}

void logNote(std::string_view note) {
    if (keyLog.fd >= 0 && !writeAll(commented(note))) stopLog();
}

void logKey(const std::string& key, std::string_view note, bool endsLine) {
    if (keyLog.fd < 0) return;
    std::string text = note.empty() ? "" : commented(note);
    // Note and token go out as one text. For a key without a token, the leading line end finishes
    // a run that an earlier key left open, so the comment starts on its own line.
    if (auto token = scriptTokenOf(key))
        text += *token + (endsLine ? "\n" : " ");
    else
        text += "\n" + commented("a key no script can type was left out here");
    if (!writeAll(text)) stopLog();
}

}  // namespace shared
