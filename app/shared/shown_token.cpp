#include "app/shared/shown_token.h"

#include <cstdio>

namespace shared {

namespace {

void escapeByte(std::string& out, unsigned char b) {
    if (b == '\t') out += "\\t";
    else if (b == '\n') out += "\\n";
    else if (b == '\r') out += "\\r";
    else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
    }
}

// Length of the UTF-8 sequence at t[i] that is a printable character: 0 when
// it is no sequence, or one of the C1 controls (U+0080 to U+009F).
std::size_t printableSequence(std::string_view t, std::size_t i) {
    const auto b = static_cast<unsigned char>(t[i]);
    const std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > t.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return 0;
    if (b == 0xC2 && static_cast<unsigned char>(t[i + 1]) < 0xA0) return 0;
    return n;
}

}  // namespace

std::string shownToken(std::string_view token) {
    std::string out;
    std::size_t chars = 0, i = 0;
    for (; i < token.size() && chars < shownTokenChars; ++chars) {
        const auto b = static_cast<unsigned char>(token[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += token[i++];
        } else if (const std::size_t n = b >= 0x80 ? printableSequence(token, i) : 0; n > 0) {
            out.append(token.substr(i, n));
            i += n;
        } else {
            escapeByte(out, b);
            ++i;
        }
    }
    if (i < token.size()) out += "...";
    return out;
}

}  // namespace shared
