#include "app/headless/script_keyboard.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/headless/page_image.h"
#include "app/headless/page_text.h"
#include "platform/page.h"

namespace headless {

namespace {

std::string cannotWrite(const std::string& path) {
    return "cannot write " + path + ": " + (errno != 0 ? std::strerror(errno) : "write failed");
}

}  // namespace

std::string writePageShot(const std::string& path) {
    errno = 0;
    return writePagePng(path, platform::page) ? "" : cannotWrite(path);
}

std::string writePageText(const std::string& path) {
    errno = 0;
    if (path == "-") {
        std::cout << recognisePageText(platform::page) << std::flush;
        return std::cout ? "" : cannotWrite("standard output");
    }
    std::ofstream out(path, std::ios::binary);
    out << recognisePageText(platform::page);
    return out.flush() ? "" : cannotWrite(path);
}

std::string ScriptKeyboard::waitKey() {
    for (; next_ < steps_.size(); ++next_) {
        const ScriptStep& step = steps_[next_];
        if (step.kind == ScriptStep::Kind::key) return steps_[next_++].value;
        std::string failure = step.kind == ScriptStep::Kind::shot ? writePageShot(step.value) : writePageText(step.value);
        if (!failure.empty()) writeFailures_.push_back(failure);
    }
    throw platform::InputEnded{};
}

}  // namespace headless
