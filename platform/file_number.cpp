#include "platform/file_number.h"

#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/number_rules.h"
#include "platform/number_text.h"

namespace platform {

float readFileNumber(platform::InputFile& f) {
    while (moreInput(f) && f.bytes[f.pos] == ' ') ++f.pos;
    if (!moreInput(f)) throw platform::Failure(platform::err::inputPastEnd);

    // An item that lies whole in the block read is taken where it stands. One
    // that the end of a block cuts is collected without what parseNumber
    // passes over, and only up to a length far beyond any number, so that no
    // item, however long, is held whole. A carriage return right after a line
    // feed stays in the item; a NUL is dropped.
    constexpr std::size_t longestKeptItem = 4096;
    std::string collected;
    auto collect = [&](std::size_t from) {
        for (std::size_t i = from; i < f.pos && collected.size() < longestKeptItem; ++i)
            if (f.bytes[i] != '\0' && !ignoredInNumber(f.bytes[i])) collected += f.bytes[i];
    };
    bool cut = false, hasNul = false;
    std::size_t start = f.pos;
    char previous = '\0';
    for (;;) {
        if (f.pos == f.bytes.size()) {
            collect(start);
            cut = true;
            const bool more = refillInput(f);
            start = f.pos;
            if (!more) break;
        }
        const char c = f.bytes[f.pos];
        if (c == ' ' || c == ',' || (c == '\r' && previous != '\n')) break;
        hasNul = hasNul || c == '\0';
        previous = c;
        ++f.pos;
    }
    if (cut || hasNul) collect(start);
    const std::string_view item =
        cut || hasNul ? std::string_view(collected) : std::string_view(f.bytes).substr(start, f.pos - start);
    const float value = storeSingle(parseNumber(item));

    auto takeLineEnd = [&] {
        ++f.pos;
        if (moreInput(f) && f.bytes[f.pos] == '\n') ++f.pos;
    };
    if (moreInput(f)) {
        if (f.bytes[f.pos] == ' ') {
            while (moreInput(f) && f.bytes[f.pos] == ' ') ++f.pos;
            if (moreInput(f) && f.bytes[f.pos] == ',') ++f.pos;
            else if (moreInput(f) && f.bytes[f.pos] == '\r') takeLineEnd();
        } else if (f.bytes[f.pos] == ',') {
            ++f.pos;
        } else {
            takeLineEnd();
        }
    }
    return value;
}

}  // namespace platform
