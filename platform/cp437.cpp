/*
 * Converts text between code page 437 and UTF-8, with a single code point as the step between
 * them. Codes below 128 stand for themselves both ways; the rest go through one table, indexed on
 * the way to Unicode and searched on the way back, so both directions always agree.
 */
#include "platform/cp437.h"

#include <array>

namespace platform {

namespace {

// Unicode of the codes 128-255.
constexpr std::array<char32_t, 128> upperHalf{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are enough here, because the largest value the table can supply is 0x25A0. For
// example, 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

char32_t cp437ToCodepoint(unsigned char c) { return c < 128 ? c : upperHalf[c - 128]; }

std::optional<unsigned char> cp437FromCodepoint(char32_t u) {
    if (u < 128) return static_cast<unsigned char>(u);
    for (std::size_t i = 0; i < upperHalf.size(); ++i)
        if (upperHalf[i] == u) return static_cast<unsigned char>(128 + i);
    return std::nullopt;
}

std::string cp437ToUtf8(std::string_view s) {
    std::string out;
    for (char c : s) appendUtf8(out, cp437ToCodepoint(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp437(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte such
        // as 0xA9 fits no case and gives 0.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A sequence that the end of the text cuts short is skipped too, byte by byte, so the loop
        // below never reads past s.
        if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
            ++i;  // a stray byte is no character
            continue;
        }
        // The mask strips the length bits. For 0xC3 0xA9 it is 0x1F, leaving 3; then (3 << 6) |
        // 0x29 is 0xE9, found at table index 2, hence code 130.
        char32_t u = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) u = (u << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (auto c = cp437FromCodepoint(u)) out += static_cast<char>(*c);
    }
    return out;
}

}  // namespace platform
