#include "app/headless/key_script.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>
#include <cctype>
#include <streambuf>

#include "app/headless/key_suggestion.h"
#include "app/shared/key_names.h"
#include "app/shared/shown_token.h"
#include "platform/cp437.h"

namespace headless {

namespace {

constexpr long maxRepeat = 1000000;

struct Reader {
    ScriptSource& src;
    // Through the stream's buffer: a look at each character through the
    // stream itself would cost more than all the rest of reading the script.
    std::streambuf& buf = *src.in.rdbuf();

    bool done() const { return buf.sgetc() == std::char_traits<char>::eof(); }
    char peek() const { return static_cast<char>(buf.sgetc()); }
    // White space as std::isspace has it in the "C" locale, which the runner
    // keeps: without a call per character.
    bool atSpace() const {
        const auto c = buf.sgetc();
        return c == std::char_traits<char>::eof() || c == ' ' || (c >= '\t' && c <= '\r');
    }
    char take() {
        const char c = static_cast<char>(buf.sbumpc());
        if (c == '\n') {
            ++src.line;
            src.column = 1;
        } else {
            ++src.column;
        }
        return c;
    }
    [[noreturn]] void fail(long l, long c, const std::string& what) const { throw ScriptError(l, c, what); }
    // A word up to the next white space, of which at most maxBytes are kept;
    // cut is set when there was more.
    std::string word(std::size_t maxBytes, bool& cut) {
        std::string w;
        cut = false;
        while (!atSpace()) {
            const char c = take();
            if (w.size() < maxBytes) w += c;
            else cut = true;
        }
        return w;
    }
};

// More than any key name, directive or repeat, and more than a message shows.
constexpr std::size_t maxWordBytes = 256;
// A file name of @shot and @text, as long as the system takes.
constexpr std::size_t maxFileNameBytes = 4096;

// A word kept to maxWordBytes is still longer than a message shows, so its
// cut shows.
std::string shown(const std::string& w) { return "'" + shared::shownToken(w) + "'"; }

// "*N" after a key or a text; 1 when there is none.
long repeatOf(Reader& r) {
    if (r.atSpace()) return 1;
    const long l = r.src.line, c = r.src.column;
    bool cut = false;
    const std::string w = r.word(maxWordBytes, cut);
    const auto bad = [&] { r.fail(l, c, "bad repeat " + shown(w)); };
    if (w.size() < 2 || w[0] != '*' || w.size() > 8) bad();
    long n = 0;
    for (std::size_t k = 1; k < w.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(w[k]))) bad();
        n = n * 10 + (w[k] - '0');
    }
    if (n > maxRepeat) bad();
    return n;
}

// The characters of a quoted text, each one key.
std::string quotedKeys(Reader& r) {
    const long l = r.src.line, c = r.src.column;
    r.take();
    std::string utf8;
    for (;;) {
        if (r.done()) r.fail(l, c, "unterminated quote");
        // Each character takes at most four bytes of UTF-8.
        if (utf8.size() > 4 * maxQuotedChars)
            r.fail(l, c, "a quoted text of more than " + std::to_string(maxQuotedChars) + " characters");
        char ch = r.take();
        if (ch == '"') break;
        if (ch == '\\') {
            if (r.done() || (r.peek() != '"' && r.peek() != '\\')) r.fail(r.src.line, r.src.column, "bad escape in quote");
            ch = r.take();
        }
        utf8 += ch;
    }
    // Seven-bit text is its own code page 437 text, the common case.
    const bool sevenBit = std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    std::string text = sevenBit ? std::move(utf8) : platform::utf8ToCp437(utf8);
    if (!sevenBit && platform::cp437ToUtf8(text) != utf8) r.fail(l, c, "a character in the quote has no code page 437 code");
    if (text.size() > maxQuotedChars)
        r.fail(l, c, "a quoted text of more than " + std::to_string(maxQuotedChars) + " characters");
    return text;
}

// A key name runs up to white space or the "*" of a repeat.
const std::string& namedKey(Reader& r, long l, long c) {
    std::array<char, maxWordBytes> kept;
    std::size_t n = 0;
    bool cut = false;
    while (!r.atSpace() && r.peek() != '*') {
        const char ch = r.take();
        if (n < kept.size()) kept[n++] = ch;
        else cut = true;
    }
    const std::string_view name(kept.data(), n);
    for (const shared::NamedKey& k : shared::namedKeys)
        if (!cut && name == k.name) return k.key;
    std::vector<std::string_view> names;
    for (const shared::NamedKey& k : shared::namedKeys) names.emplace_back(k.name);
    r.fail(l, c, "unknown key " + shown(std::string(name)) + (cut ? "" : keySuggestion(name, names)));
}

// The keys of the tokens so far stay within maxScriptKeys.
void countKeys(Reader& r, const ScriptToken& token) {
    r.src.keys += token.repeat * static_cast<long>(keyCount(token));
    if (r.src.keys > maxScriptKeys)
        r.fail(token.line, token.column, "the script comes to more than " + std::to_string(maxScriptKeys) + " keys");
}

}  // namespace

bool nextScriptToken(ScriptSource& source, ScriptToken& token) {
    Reader r{source};
    while (!r.done()) {
        if (r.atSpace()) {
            r.take();
            continue;
        }
        const long l = source.line, c = source.column;
        char first = r.peek();
        if (first == '#') {
            while (!r.done() && r.peek() != '\n') r.take();
            continue;
        }
        token.repeat = 1;
        token.line = l;
        token.column = c;
        if (first == '@') {
            bool cut = false;
            const std::string directive = r.word(maxWordBytes, cut);
            if (cut || (directive != "@shot" && directive != "@text" && directive != "@wait"))
                r.fail(l, c, "unknown directive " + shown(directive));
            while (!r.done() && (r.peek() == ' ' || r.peek() == '\t')) r.take();
            const bool wait = directive == "@wait";
            if (r.atSpace())
                r.fail(source.line, source.column, directive + (wait ? " needs milliseconds" : " needs a file name"));
            const long vl = source.line, vc = source.column;
            std::string value = r.word(maxFileNameBytes, cut);
            if (wait && (cut || value.size() > 7 || value.find_first_not_of("0123456789") != std::string::npos))
                r.fail(vl, vc, "bad milliseconds " + shown(value));
            if (cut) r.fail(vl, vc, "a file name of more than " + std::to_string(maxFileNameBytes) + " bytes");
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
            token.value = namedKey(r, l, c);
            token.keyLength = token.value.size();
        }
        token.repeat = repeatOf(r);
        countKeys(r, token);
        return true;
    }
    return false;
}

void checkKeyScript(std::istream& in) {
    ScriptSource source{in};
    ScriptToken token;
    while (nextScriptToken(source, token)) {
    }
}

}  // namespace headless
