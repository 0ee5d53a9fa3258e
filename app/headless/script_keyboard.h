#pragma once
// The headless runner's keyboard: keys from a script, and pages written to
// files whenever the script asks, at the moment the editor waits.
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/key_script.h"
#include "platform/keyboard.h"

namespace headless {

class ScriptKeyboard : public platform::Keyboard {
public:
    // Reads the script from in as the keys are asked for. A mistake in it
    // ends the input there: no key of the bad token or after it is typed.
    explicit ScriptKeyboard(std::istream& in) : source_{in} {}
    std::string waitKey() override;
    // Why each page that could not be written was not.
    const std::vector<std::string>& writeFailures() const { return writeFailures_; }
    // The mistake that ended the script, if one did.
    const std::optional<ScriptError>& scriptError() const { return scriptError_; }

private:
    ScriptSource source_;
    std::optional<ScriptError> scriptError_;
    ScriptToken token_;
    std::size_t nextKey_ = 0;  // of token_, counted over its repeats
    std::vector<std::string> writeFailures_;
};

// Writes the page as PNG or as recognised text ("-": standard output); gives
// "" when that worked, else the file and why it could not be written.
std::string writePageShot(const std::string& path);
std::string writePageText(const std::string& path);

}  // namespace headless
