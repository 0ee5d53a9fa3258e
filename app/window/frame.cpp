#include "app/window/frame.h"

#include <algorithm>

#include "app/window/file_view.h"
#include "app/window/key_card.h"
#include "app/window/level_question.h"
#include "app/window/mouse_tools.h"
#include "app/window/overlays.h"
#include "app/window/placement_guides.h"
#include "app/window/recovery_list.h"
#include "app/window/strip.h"
#include "core/activity.h"
#include "platform/page.h"

namespace window {

View view;

int frameHeight() { return view.plain ? platform::pageHeight : fullFrameHeight; }

void composeFrame(Frame& f) {
    // The panel and the strip show the same look.
    lookAtLevelQuestion();
    if (view.fileView && !view.plain && !view.ended) {
        const platform::Page& file = fileViewPage();
        std::copy(file.pixels.begin(), file.pixels.end(), f.begin());
        if (view.cardUp) drawKeyCard(f);
        drawStrip(f);
        return;
    }
    std::copy(platform::page.pixels.begin(), platform::page.pixels.end(), f.begin());
    if (view.plain) return;
    if (!view.ended && view.extraPointLines) drawExtraPointLines(f);
    // The cursor means nothing to the property editor, nor once the editor has ended.
    if (!view.ended && core::keyTaker != core::KeyTaker::propertyEditor) drawOverlays(f);
    if (!view.ended && core::keyTaker == core::KeyTaker::question) drawLevelQuestionPanel(f);
    if (recoveryListUp()) drawRecoveryList(f);
    if (view.cardUp) drawKeyCard(f);
    drawStrip(f);
    drawToolRow(f);
}

}  // namespace window
