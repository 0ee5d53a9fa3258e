#include "app/headless/key_script.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace headless {

namespace {

namespace key = platform::key;

const std::array<std::pair<const char*, std::string>, 25> namedKeys{{
    {"Up", key::up}, {"Down", key::down}, {"Left", key::left}, {"Right", key::right},
    {"PgUp", key::pgUp}, {"PgDn", key::pgDn}, {"Delete", key::del}, {"Enter", key::enter},
    {"Esc", key::escape}, {"Backspace", key::backspace}, {"Home", key::home}, {"End", key::end},
    {"Insert", key::insert}, {"F1", key::function(1)}, {"F2", key::function(2)}, {"F3", key::function(3)},
    {"F4", key::function(4)}, {"F5", key::function(5)}, {"F6", key::function(6)}, {"F7", key::function(7)},
    {"F8", key::function(8)}, {"F9", key::function(9)}, {"F10", key::function(10)},
    {"Undo", key::undo}, {"Redo", key::redo},
}};

constexpr long maxRepeat = 1000000;

struct Reader {
    const std::string& s;
    std::size_t i = 0;
    int line = 1, column = 1;

    bool done() const { return i >= s.size(); }
    char peek() const { return s[i]; }
    bool atSpace() const { return done() || std::isspace(static_cast<unsigned char>(s[i])); }
    char take() {
        char c = s[i++];
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        return c;
    }
    [[noreturn]] void fail(int l, int c, const std::string& what) const { throw ScriptError(l, c, what); }
    std::string word() {
        std::string w;
        while (!atSpace()) w += take();
        return w;
    }
};

// "*N" after a key or a text; 1 when there is none.
long repeatOf(Reader& r) {
    if (r.atSpace()) return 1;
    int l = r.line, c = r.column;
    std::string w = r.word();
    if (w.size() < 2 || w[0] != '*' || w.size() > 8) r.fail(l, c, "bad repeat '" + w + "'");
    long n = 0;
    for (std::size_t k = 1; k < w.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(w[k]))) r.fail(l, c, "bad repeat '" + w + "'");
        n = n * 10 + (w[k] - '0');
    }
    if (n > maxRepeat) r.fail(l, c, "bad repeat '" + w + "'");
    return n;
}

std::vector<std::string> quotedKeys(Reader& r) {
    int l = r.line, c = r.column;
    r.take();
    std::string utf8;
    for (;;) {
        if (r.done()) r.fail(l, c, "unterminated quote");
        char ch = r.take();
        if (ch == '"') break;
        if (ch == '\\') {
            if (r.done() || (r.peek() != '"' && r.peek() != '\\')) r.fail(r.line, r.column, "bad escape in quote");
            ch = r.take();
        }
        utf8 += ch;
    }
    std::string text = platform::utf8ToCp437(utf8);
    if (platform::cp437ToUtf8(text) != utf8) r.fail(l, c, "a character in the quote has no code page 437 code");
    std::vector<std::string> keys;
    for (char ch : text) keys.emplace_back(1, ch);
    return keys;
}

std::string namedKey(Reader& r, const std::string& name, int l, int c) {
    for (const auto& [n, k] : namedKeys)
        if (name == n) return k;
    r.fail(l, c, "unknown key '" + name + "'");
}

}  // namespace

std::vector<ScriptStep> parseKeyScript(const std::string& source) {
    Reader r{source};
    std::vector<ScriptStep> steps;
    while (!r.done()) {
        if (r.atSpace()) {
            r.take();
            continue;
        }
        int l = r.line, c = r.column;
        char first = r.peek();
        if (first == '#') {
            while (!r.done() && r.peek() != '\n') r.take();
            continue;
        }
        if (first == '@') {
            std::string directive = r.word();
            if (directive != "@shot" && directive != "@text" && directive != "@wait")
                r.fail(l, c, "unknown directive '" + directive + "'");
            while (!r.done() && (r.peek() == ' ' || r.peek() == '\t')) r.take();
            const bool wait = directive == "@wait";
            if (r.atSpace()) r.fail(r.line, r.column, directive + (wait ? " needs milliseconds" : " needs a file name"));
            int vl = r.line, vc = r.column;
            std::string value = r.word();
            if (wait && (value.size() > 7 || value.find_first_not_of("0123456789") != std::string::npos))
                r.fail(vl, vc, "bad milliseconds '" + value + "'");
            auto kind = wait ? ScriptStep::Kind::wait
                             : directive == "@shot" ? ScriptStep::Kind::shot : ScriptStep::Kind::text;
            steps.push_back({kind, value});
            continue;
        }
        std::vector<std::string> keys;
        if (first == '"') {
            keys = quotedKeys(r);
        } else {
            std::string name;
            while (!r.atSpace() && r.peek() != '*') name += r.take();
            keys.push_back(namedKey(r, name, l, c));
        }
        long n = repeatOf(r);
        for (long k = 0; k < n; ++k)
            for (const std::string& key : keys) steps.push_back({ScriptStep::Kind::key, key});
    }
    return steps;
}

}  // namespace headless
