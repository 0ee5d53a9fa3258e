#include "app/headless/script_keyboard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/shared/page_image.h"
#include "app/headless/page_text.h"
#include "platform/page.h"
#include "platform/stop_signals.h"

namespace headless {

namespace {

std::string cannotWrite(const std::string& path) {
    return "cannot write " + path + ": " + (errno != 0 ? std::strerror(errno) : "write failed");
}

}  // namespace

std::string writePageShot(const std::string& path) {
    errno = 0;
    return shared::writePagePng(path, platform::page) ? "" : cannotWrite(path);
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

namespace {

// Waits as a user who pauses does, until a stop signal ends the wait; after
// the idle delay the editor does its idle work, as in the window.
void pause(long milliseconds) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto until = start + std::chrono::milliseconds(milliseconds);
    const auto idleAt = start + std::chrono::milliseconds(platform::idleDelayMs);
    bool idled = false;
    while (!platform::stopSignal()) {
        const auto now = clock::now();
        if (!idled && now >= idleAt) {
            platform::doIdleWork();
            idled = true;
        }
        if (now >= until) return;
        // Short steps, so that a stop signal is seen soon.
        std::this_thread::sleep_for(std::min<clock::duration>(until - now, std::chrono::milliseconds(20)));
    }
}

}  // namespace

std::string ScriptKeyboard::waitKey() {
    // No frame to show first: what waits for the key is done before any wait.
    platform::doWaitWork();
    while (!platform::stopSignal()) {
        if (token_.kind == ScriptToken::Kind::keys && nextKey_ < keyCount(token_) * static_cast<std::size_t>(token_.repeat))
            return keyAt(token_, nextKey_++);
        nextKey_ = 0;
        try {
            if (!nextScriptToken(source_, token_)) break;
        } catch (const ScriptError& e) {
            // A stop signal cuts the script short; that is no mistake of it.
            if (!platform::stopSignal()) scriptError_ = e;
            break;
        }
        if (token_.kind == ScriptToken::Kind::keys) continue;
        if (token_.kind == ScriptToken::Kind::wait) {
            pause(std::stol(token_.value));
            continue;
        }
        std::string failure = token_.kind == ScriptToken::Kind::shot ? writePageShot(token_.value) : writePageText(token_.value);
        if (!failure.empty()) writeFailures_.push_back(failure);
    }
    throw platform::InputEnded{};
}

}  // namespace headless
