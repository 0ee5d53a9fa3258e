#pragma once
// A click on the page as the arrow keys that take the cursor there.
#include <string>
#include <utility>
#include <vector>

namespace window {

// The arrow keys (left and right first, then up and down) that move the cursor
// to the position nearest page pixel (x, y) on its grid of steps that lies on
// the page; none when it is there already.
std::vector<std::string> arrowsToward(int x, int y);

// Where those keys take the cursor.
std::pair<float, float> cursorPositionNear(int x, int y);

}  // namespace window
