#pragma once
// The headless runner's keyboard: keys from a script, and pages written to
// files whenever the script asks, at the moment the editor waits.
#include <cstddef>
#include <string>
#include <vector>

#include "app/headless/key_script.h"
#include "platform/keyboard.h"

namespace headless {

class ScriptKeyboard : public platform::Keyboard {
public:
    explicit ScriptKeyboard(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
    std::string waitKey() override;
    // False once a page could not be written.
    bool allWritten() const { return allWritten_; }

private:
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    bool allWritten_ = true;
};

// Writes the page as PNG or as recognised text; false when that fails.
bool writePageShot(const std::string& path);
bool writePageText(const std::string& path);

}  // namespace headless
