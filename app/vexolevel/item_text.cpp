#include "app/vexolevel/item_text.h"

#include <algorithm>
#include <charconv>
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

std::string valueText(float v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

}  // namespace vexolevel
