#include "app/headless/script_keyboard.h"

#include <fstream>

#include "app/shared/page_image.h"
#include "app/headless/page_text.h"
#include "platform/page.h"

namespace headless {

bool writePageShot(const std::string& path) { return shared::writePagePng(path, platform::page); }

bool writePageText(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << recognisePageText(platform::page);
    return static_cast<bool>(out.flush());
}

std::string ScriptKeyboard::waitKey() {
    for (; next_ < steps_.size(); ++next_) {
        const ScriptStep& step = steps_[next_];
        if (step.kind == ScriptStep::Kind::key) return steps_[next_++].value;
        bool ok = step.kind == ScriptStep::Kind::shot ? writePageShot(step.value) : writePageText(step.value);
        allWritten_ = allWritten_ && ok;
    }
    throw platform::InputEnded{};
}

}  // namespace headless
