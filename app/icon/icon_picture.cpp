#include "app/icon/icon_picture.h"

namespace icon {

namespace {

// One character a pixel: a colour number in hex, '.' for none. A dark grey
// frame; a box of kind 3 in its green, a point of kind 1 in its yellow, and
// the cursor's white crosshair round the cursor pixel in the drawing colour.
constexpr std::array<std::string_view, side> rows{
    ".88888888888888.",
    "8000000000000008",
    "80aaaaaaa0000008",
    "80a00000a00ee008",
    "80a00000a0e00e08",
    "80a00000a0e00e08",
    "80a00000a00ee008",
    "80a00000a0000008",
    "80aaaaaaa00f0008",
    "80000000000f0008",
    "800000000ff7ff08",
    "80000000000f0008",
    "80000000000f0008",
    "8000000000000008",
    "8000000000000008",
    ".88888888888888.",
};

}  // namespace

std::uint8_t pixelAt(int x, int y) {
    const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    if (c == '.') return clear;
    return static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10);
}

}  // namespace icon
