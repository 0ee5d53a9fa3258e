/*
 * Puts the title together afresh from the editor's current state at each call.
 */
#include "app/window/title.h"

#include "app/window/guide_texts.h"
#include "core/modified.h"
#include "core/startup.h"
#include "model/model.h"
#include "platform/cp437.h"

namespace window {

std::string windowTitle() {
    // Before editing starts cursorStep is 0.
    if (model::editor.cursorStep == 0) return "";
    std::string title = "vexoedit - " + platform::cp437ToUtf8(levelShown());
    if (core::levelModified()) title += " *";
    // The notice comes last, after the mark: a modified level L with notice N gives "vexoedit - L
    // * - N".
    if (auto notice = core::leftWorkNotice()) title += " - " + *notice;
    return title;
}

}  // namespace window
