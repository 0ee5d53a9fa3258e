#pragma once
// Key scripts of the headless runner: keys to type and pages to write.
#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

struct ScriptStep {
    enum class Kind { key, shot, text, wait } kind;
    std::string value;  // the key text, the file to write, or milliseconds to wait
};

struct ScriptError : std::runtime_error {
    int line, column;
    ScriptError(int l, int c, const std::string& what) : std::runtime_error(what), line(l), column(c) {}
};

// Raises ScriptError for an unknown key name, a bad repeat or an unterminated quote.
std::vector<ScriptStep> parseKeyScript(const std::string& source);

}  // namespace headless
