#pragma once
// What the window shows, composed afresh for every frame from the page and
// the editor's state. The page is only read.
#include <array>
#include <cstdint>

#include "app/window/frame_layout.h"

namespace window {

using Frame = std::array<std::uint8_t, frameWidth * fullFrameHeight>;  // colour indices

struct View {
    bool plain = false;   // the page alone: no strip, no overlays, no key card
    bool cardUp = false;  // the key card covers the page
    bool ended = false;   // the editor has ended after an error message
    bool extraPointLines = true;  // dotted lines from boxes to their extra points (F3)
    bool fileView = false;        // the level as its file draws it stands in for the page (F2)
};

extern View view;

// 480 with --plain, else the page and the strip.
int frameHeight();
void composeFrame(Frame& f);

}  // namespace window
