#pragma once
// Key scripts of the headless runner: keys to type and pages to write. A
// script is read token by token as it runs, so a long one costs no memory.
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

// One token: the keys of a key name or a quoted text, typed `repeat` times
// over; or a page to write to the file `keys[0]`, or a wait of `keys[0]`
// milliseconds.
struct ScriptToken {
    enum class Kind { keys, shot, text, wait } kind = Kind::keys;
    std::vector<std::string> keys;
    long repeat = 1;
    int line = 0, column = 0;  // where it starts in the script
};

struct ScriptError : std::runtime_error {
    int line, column;
    ScriptError(int l, int c, const std::string& what) : std::runtime_error(what), line(l), column(c) {}
};

// Where reading a script has got to.
struct ScriptSource {
    std::istream& in;
    int line = 1, column = 1;
};

// More keys than any run needs; a script that comes to more is refused.
constexpr long maxScriptKeys = 50000000;

// The next token, or false at the end of the script. Raises ScriptError for
// an unknown key name, a bad repeat or an unterminated quote.
bool nextScriptToken(ScriptSource& source, ScriptToken& token);

// Reads the whole script once; raises ScriptError for a malformed one and for
// one that comes to more than maxScriptKeys keys.
void checkKeyScript(std::istream& in);

}  // namespace headless
