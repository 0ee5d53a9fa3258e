#pragma once
// The headless runner's keyboard: keys from a script, and pages written to
// files whenever the script asks, at the moment the editor waits.
#include <istream>
#include <string>

#include "app/headless/key_script.h"
#include "platform/keyboard.h"

namespace headless {

class ScriptKeyboard : public platform::Keyboard {
public:
    // Reads the script from in as the keys are asked for; it must have passed
    // checkKeyScript.
    explicit ScriptKeyboard(std::istream& in) : source_{in} {}
    std::string waitKey() override;
    // False once a page could not be written.
    bool allWritten() const { return allWritten_; }

private:
    ScriptSource source_;
    ScriptToken token_;
    std::size_t nextKey_ = 0;  // of token_, counted over its repeats
    bool allWritten_ = true;
};

// Writes the page as PNG or as recognised text; false when that fails.
bool writePageShot(const std::string& path);
bool writePageText(const std::string& path);

}  // namespace headless
