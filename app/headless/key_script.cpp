#include "app/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "app/headless/key_suggestion.h"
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
    ScriptSource& src;

    // Through the stream's buffer: a look at each character through the
    // stream itself would cost more than all the rest of reading the script.
    bool done() const { return src.in.rdbuf()->sgetc() == std::char_traits<char>::eof(); }
    char peek() const { return static_cast<char>(src.in.rdbuf()->sgetc()); }
    bool atSpace() const { return done() || std::isspace(static_cast<unsigned char>(peek())); }
    char take() {
        const char c = static_cast<char>(src.in.rdbuf()->sbumpc());
        if (c == '\n') {
            ++src.line;
            src.column = 1;
        } else {
            ++src.column;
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
    int l = r.src.line, c = r.src.column;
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

// The characters of a quoted text, each one key.
std::string quotedKeys(Reader& r) {
    int l = r.src.line, c = r.src.column;
    r.take();
    std::string utf8;
    for (;;) {
        if (r.done()) r.fail(l, c, "unterminated quote");
        char ch = r.take();
        if (ch == '"') break;
        if (ch == '\\') {
            if (r.done() || (r.peek() != '"' && r.peek() != '\\')) r.fail(r.src.line, r.src.column, "bad escape in quote");
            ch = r.take();
        }
        utf8 += ch;
    }
    std::string text = platform::utf8ToCp437(utf8);
    if (platform::cp437ToUtf8(text) != utf8) r.fail(l, c, "a character in the quote has no code page 437 code");
    return text;
}

std::string namedKey(Reader& r, const std::string& name, int l, int c) {
    for (const auto& [n, k] : namedKeys)
        if (name == n) return k;
    std::array<std::string_view, namedKeys.size()> names;
    std::transform(namedKeys.begin(), namedKeys.end(), names.begin(), [](const auto& k) { return std::string_view(k.first); });
    r.fail(l, c, "unknown key '" + name + "'" + keySuggestion(name, names));
}

}  // namespace

bool nextScriptToken(ScriptSource& source, ScriptToken& token) {
    Reader r{source};
    while (!r.done()) {
        if (r.atSpace()) {
            r.take();
            continue;
        }
        int l = source.line, c = source.column;
        char first = r.peek();
        if (first == '#') {
            while (!r.done() && r.peek() != '\n') r.take();
            continue;
        }
        token.repeat = 1;
        token.line = l;
        token.column = c;
        if (first == '@') {
            std::string directive = r.word();
            if (directive != "@shot" && directive != "@text" && directive != "@wait")
                r.fail(l, c, "unknown directive '" + directive + "'");
            while (!r.done() && (r.peek() == ' ' || r.peek() == '\t')) r.take();
            const bool wait = directive == "@wait";
            if (r.atSpace())
                r.fail(source.line, source.column, directive + (wait ? " needs milliseconds" : " needs a file name"));
            const int vl = source.line, vc = source.column;
            std::string value = r.word();
            if (wait && (value.size() > 7 || value.find_first_not_of("0123456789") != std::string::npos))
                r.fail(vl, vc, "bad milliseconds '" + value + "'");
            token.kind = wait ? ScriptToken::Kind::wait
                              : directive == "@shot" ? ScriptToken::Kind::shot : ScriptToken::Kind::text;
            token.value = value;
            return true;
        }
        token.kind = ScriptToken::Kind::keys;
        if (first == '"') {
            token.value = quotedKeys(r);
            token.keyLength = 1;
        } else {
            std::string name;
            while (!r.atSpace() && r.peek() != '*') name += r.take();
            token.value = namedKey(r, name, l, c);
            token.keyLength = token.value.size();
        }
        token.repeat = repeatOf(r);
        return true;
    }
    return false;
}

void checkKeyScript(std::istream& in) {
    ScriptSource source{in};
    ScriptToken token;
    long keys = 0;
    while (nextScriptToken(source, token)) {
        if (token.kind != ScriptToken::Kind::keys) continue;
        keys += token.repeat * static_cast<long>(keyCount(token));
        if (keys > maxScriptKeys)
            throw ScriptError(token.line, token.column,
                              "the script comes to more than " + std::to_string(maxScriptKeys) + " keys");
    }
}

}  // namespace headless
