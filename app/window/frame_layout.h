#pragma once
// The picture the window presents: the page and, below it, the status strip,
// 640 pixels wide, scaled as one. Cells of the strip's text rows are 8 x 8,
// on the same columns as the page's text grid.
namespace window {

constexpr int frameWidth = 640;
constexpr int stripHeight = 28;
constexpr int stripRows = 3;
constexpr int stripColumns = 80;
constexpr int stripTextTop = 482;  // frame row of the strip's first text row
constexpr int fullFrameHeight = 480 + stripHeight;

}  // namespace window
