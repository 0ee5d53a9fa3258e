#pragma once
// What the window shows, composed afresh for every frame from the page and
// the editor's state. The page is only read.
#include <array>
#include <bitset>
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

    bool operator==(const View&) const = default;
};

extern View view;

// Frame rows, row y as bit y.
using FrameRows = std::bitset<fullFrameHeight>;

// The rows of a frame that may differ from what it held; of them, those in
// `narrow` only in the columns [left, right) on the page, [stripLeft,
// stripRight) below it.
struct FrameChanges {
    FrameRows rows, narrow;
    int left = 0, right = frameWidth;
    int stripLeft = 0, stripRight = frameWidth;
};

// 480 with --plain, else the page and the strip.
int frameHeight();
// Both compose from the look at the level question taken before
// (lookAtLevelQuestion), so that the panel and the strip show the same one.
//
// Composes into f, which holds what the last call composed there (or
// nothing yet), redrawing what may have changed since: the page rows written
// since (the page's rowsUnshown, which it empties), the rows marks were drawn
// into then and now, and the strip. Returns the rows that may differ from
// what f held; every row when it composed f whole. Rows that only marks
// were drawn into, then or now, may differ only where they were drawn, and
// the strip's text rows only in the cells drawn again.
FrameChanges composeFrame(Frame& f);
// The frame composed whole from the page and the editor's state.
void composeWholeFrame(Frame& f);

}  // namespace window
