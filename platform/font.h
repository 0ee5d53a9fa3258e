#pragma once
// The 8 x 8 font of the text grid, indexed by code page 437 code.
#include <array>
#include <cstdint>

namespace platform {

// One glyph: 8 rows, bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

// Every code has a glyph; codes without a drawing of their own are blank.
const std::array<Glyph, 256>& font();

// True for the codes the font draws: printable ASCII and the German letters.
bool hasGlyph(unsigned char code);

}  // namespace platform
