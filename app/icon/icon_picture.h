#pragma once
// The editor's icon: a box, a point and the cursor on the page's black, in
// the page's 16 colours, one design drawn pixel for pixel at every size.
#include <array>
#include <cstdint>
#include <string_view>

namespace icon {

constexpr int side = 16;              // pixels of the design
constexpr std::uint8_t clear = 16;    // a pixel the picture leaves see-through

// Colour 0-15 of the pixel at (x, y), or clear.
std::uint8_t pixelAt(int x, int y);

// The sizes of the PNG icons, whole multiples of the design.
constexpr std::array<int, 5> pngSizes{16, 32, 48, 64, 128};

}  // namespace icon
