// "+", "-" and Enter: the drawing colour and the pixels plotted by hand.
#include "core/main_keys.h"
#include "model/model.h"
#include "platform/page.h"

namespace core {

using namespace model;

PassEnd nextColour(const std::string&) {
    drawColor = drawColor + 1;
    if (drawColor == 16) drawColor = 0;
    return PassEnd::cursorOnly;
}

PassEnd prevColour(const std::string&) {
    drawColor = drawColor + -1;
    if (drawColor == -1) drawColor = 15;
    return PassEnd::cursorOnly;
}

PassEnd plotPixel(const std::string&) {
    platform::setPixel(cursorX, cursorY, drawColor);
    underCursor = drawColor;
    return PassEnd::endOfPass;
}

}  // namespace core
