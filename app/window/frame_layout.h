#pragma once
// The picture the window presents: the page and, below it, the status strip,
// 640 pixels wide, scaled as one. Cells of the strip's text rows are 8 x 8,
// on the same columns as the page's text grid.
namespace window {

constexpr int frameWidth = 640;
constexpr int stripRows = 3;
constexpr int stripColumns = 80;
constexpr int stripTextTop = 482;  // frame row of the strip's first text row
// The drawing colour's field on the first text row: a swatch two cells wide,
// then "colour N" (columns 1-based).
constexpr int swatchColumn = 46, colourColumn = 49, colourFieldEnd = 57;
// Below the text rows, the mouse's tools.
constexpr int toolRowTop = 508;
constexpr int toolRowHeight = 10;
// Each tool's slot in it (move's is wider): from firstToolLeft, toolSlotWidth apart.
constexpr int firstToolLeft = 56, toolSlotWidth = 32;
constexpr int stripHeight = toolRowTop + toolRowHeight - 480;
constexpr unsigned char stripBackground = 1;  // a colour index
constexpr int fullFrameHeight = 480 + stripHeight;

}  // namespace window
