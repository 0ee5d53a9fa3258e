#include "app/headless/script_keyboard.h"

#include <fstream>

#include "app/headless/page_image.h"
#include "app/headless/page_text.h"
#include "platform/page.h"

namespace headless {

bool writePageShot(const std::string& path) { return writePagePng(path, platform::page); }

bool writePageText(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << recognisePageText(platform::page);
    return static_cast<bool>(out.flush());
}

std::string ScriptKeyboard::waitKey() {
    for (;;) {
        if (token_.kind == ScriptToken::Kind::keys) {
            const std::size_t perRepeat = token_.keys.size();
            if (nextKey_ < perRepeat * static_cast<std::size_t>(token_.repeat))
                return token_.keys[nextKey_++ % perRepeat];
        }
        nextKey_ = 0;
        if (!nextScriptToken(source_, token_)) throw platform::InputEnded{};
        if (token_.kind == ScriptToken::Kind::keys) continue;
        const bool ok = token_.kind == ScriptToken::Kind::shot ? writePageShot(token_.keys[0]) : writePageText(token_.keys[0]);
        allWritten_ = allWritten_ && ok;
    }
}

}  // namespace headless
