#include "app/vexolevel/item_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vexolevel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitsFrom(std::string_view t, std::size_t i) {
    while (i < t.size() && isDigit(t[i])) ++i;
    return i;
}

}  // namespace

std::string visibleText(std::string_view read) {
    std::string text;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const char c = read[i];
        const bool lineEnd = c == '\r' || (c == '\n' && i > 0 && read[i - 1] == '\r');
        if (c != ' ' && c != ',' && !lineEnd) text += c;
    }
    return text;
}

bool plainNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t whole = digitsFrom(t, i);
    std::size_t end = whole;
    if (end < t.size() && t[end] == '.') end = digitsFrom(t, end + 1);
    if (end - i == 0 || (end - i == 1 && t[i] == '.')) return false;
    if (end < t.size() && (t[end] == 'E' || t[end] == 'e' || t[end] == 'D' || t[end] == 'd')) {
        std::size_t e = end + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-')) ++e;
        end = digitsFrom(t, e);
        if (end == e) return false;
    }
    return end == t.size();
}

bool hasDigit(std::string_view text) { return std::any_of(text.begin(), text.end(), isDigit); }

std::string quoted(std::string_view text) {
    // As much as a message shows of a token.
    constexpr std::size_t shown = 60;
    std::string q = "\"";
    for (const char c : text.substr(0, shown)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (c == '\n') {
            q += "\\n";
        } else if (c == '\t') {
            q += "\\t";
        } else if (u < 32 || u >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            q += hex;
        } else {
            q += c;
        }
    }
    return q + (text.size() > shown ? "\"..." : "\"");
}

std::string valueTextExact(float v) {
    char buf[64];
    if (v != std::trunc(v) || !std::isfinite(v)) return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    // A whole number: its shortest digits, as digits alone when that is the
    // value exactly and not longer (12345680; 123456790 is not 123456792).
    const std::string scientific(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr);
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    std::erase(digits, '.');
    const int exponent = std::stoi(scientific.substr(e + 1));
    const std::size_t sign = digits[0] == '-' ? 1 : 0;
    const int places = exponent + 1 - static_cast<int>(digits.size() - sign);
    if (places < 0) return scientific;  // cannot happen for whole numbers, but stays exact if it did
    const std::string whole = digits + std::string(static_cast<std::size_t>(places), '0');
    const std::string exact(buf, std::to_chars(buf, buf + sizeof buf, double{v}, std::chars_format::fixed).ptr);
    return whole == exact && whole.size() <= scientific.size() ? whole : scientific;
}

char* wholeValueText(char* out, float v) {
    // Below 2^24 a whole float is its integer exactly, and no shorter digits
    // read back as it, so the integer is the text unless the scientific form
    // (d.ddde+0X) of its digits without trailing zeros is shorter.
    if (v == 0 || !(std::fabs(v) < 16777216.0f) || v != std::trunc(v)) return nullptr;
    char* const start = out + (v < 0);
    char* const end = std::to_chars(start, out + 16, static_cast<std::uint32_t>(std::fabs(v))).ptr;
    const int digits = static_cast<int>(end - start);
    int significant = digits;
    while (start[significant - 1] == '0') --significant;
    if (digits > significant + (significant > 1) + 4) return nullptr;
    if (v < 0) *out = '-';
    return end;
}

std::string valueText(float v) {
    char buf[16];
    if (const char* end = wholeValueText(buf, v)) return std::string(buf, static_cast<std::size_t>(end - buf));
    return valueTextExact(v);
}

}  // namespace vexolevel
