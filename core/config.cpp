#include "core/config.h"

#include <climits>

#include "platform/failure.h"
#include "platform/text_file.h"

namespace core {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string readInstallPath() {
    platform::InputFile f = platform::openForReading("config.dat");
    while (platform::moreInput(f) && f.bytes[f.pos] == ' ') ++f.pos;
    if (!platform::moreInput(f)) throw platform::Failure(platform::err::inputPastEnd);

    // Quotes keep commas and blanks; neither kind of item goes past the line.
    const bool quoted = f.bytes[f.pos] == '"';
    if (quoted) ++f.pos;
    std::string item;
    while (platform::moreInput(f)) {
        const char c = f.bytes[f.pos++];
        if (isLineEnd(c) || (quoted ? c == '"' : c == ',')) break;
        // The system would end the name at a NUL and open another file.
        if (c == '\0' || item.size() >= PATH_MAX) throw platform::Failure(platform::err::badFileName);
        item += c;
    }
    if (!quoted) item.erase(item.find_last_not_of(' ') + 1);
    return item;
}

}  // namespace core
