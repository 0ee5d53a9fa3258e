// "+", "-" and Enter: the drawing colour and the pixels plotted by hand.
#include "core/main_keys.h"
#include "model/model.h"
#include "platform/page.h"

namespace core {

using namespace model;

// drawColor stays within 0 to 15: from 15 the step gives 16, which becomes 0.
PassEnd nextColour(const std::string&) {
    editor.drawColor = editor.drawColor + 1;
    if (editor.drawColor == 16) editor.drawColor = 0;
    return PassEnd::cursorOnly;
}

PassEnd prevColour(const std::string&) {
    editor.drawColor = editor.drawColor + -1;
    // Below 0 the colour comes round to the top: 0 gives -1, which becomes 15.
    if (editor.drawColor == -1) editor.drawColor = 15;
    return PassEnd::cursorOnly;
}

PassEnd plotPixel(const std::string&) {
    platform::setPixel(editor.cursorX, editor.cursorY, editor.drawColor);
    // underCursor holds the page's colour at the cursor, so it has to follow the pixel just
    // plotted.
    editor.underCursor = editor.drawColor;
    return PassEnd::endOfPass;
}

}  // namespace core
