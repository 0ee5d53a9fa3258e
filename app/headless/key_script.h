#pragma once
// Key scripts of the headless runner: keys to type and pages to write. A
// script is read token by token as it runs, so a long one costs no memory.
#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>

namespace headless {

// One token: the keys of a key name or a quoted text, typed `repeat` times
// over; or a page to write to the file named by `value`, or a wait of
// `value` milliseconds.
struct ScriptToken {
    enum class Kind { keys, shot, text, wait } kind = Kind::keys;
    // The keys one after another, each keyLength bytes: a named key is one
    // key, a quoted text one key per character.
    std::string value;
    std::size_t keyLength = 1;
    long repeat = 1;
    int line = 0, column = 0;  // where it starts in the script
};

inline std::size_t keyCount(const ScriptToken& t) { return t.value.size() / t.keyLength; }
// Key n of the token, counted over its repeats.
inline std::string keyAt(const ScriptToken& t, std::size_t n) {
    return t.value.substr(n % keyCount(t) * t.keyLength, t.keyLength);
}

struct ScriptError : std::runtime_error {
    long line, column;
    ScriptError(long l, long c, const std::string& what) : std::runtime_error(what), line(l), column(c) {}
};

// Where reading a script has got to.
struct ScriptSource {
    std::istream& in;
    long line = 1, column = 1;
    long keys = 0;  // typed by the tokens so far
};

// More keys than any run needs; a script that comes to more is refused.
constexpr long maxScriptKeys = 50000000;
// The longest quoted text: one token is held whole, so this bounds the memory
// a script takes.
constexpr std::size_t maxQuotedChars = 1000000;

// The next token, or false at the end of the script. Raises ScriptError for
// an unknown key name, a bad repeat, an unterminated or overlong quote, and
// for the token that takes the script beyond maxScriptKeys keys.
bool nextScriptToken(ScriptSource& source, ScriptToken& token);

// Reads the whole script once; raises ScriptError where nextScriptToken does.
void checkKeyScript(std::istream& in);

}  // namespace headless
