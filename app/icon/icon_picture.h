#pragma once
// The editor's icon: a box, a point and the cursor on the page's black, in
// the page's 16 colours, one design drawn pixel for pixel at every size.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace icon {

constexpr int side = 16;              // pixels of the design
constexpr std::uint8_t clear = 16;    // a pixel the picture leaves see-through

// Colour 0-15 of the pixel at (x, y), or clear.
std::uint8_t pixelAt(int x, int y);

// The sizes of the PNG icons, whole multiples of the design, as the build
// lists the files it installs.
constexpr std::array pngSizes{VEXO_ICON_SIZES};
static_assert(std::ranges::all_of(pngSizes, [](int size) { return size % side == 0; }));

}  // namespace icon
