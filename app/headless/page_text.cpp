/*
 * Reads text back from pixels: each 8 x 8 cell is reduced to a one-bit shape, which is looked up
 * in a map made from the font, and the line of code page 437 codes is then converted to UTF-8.
 * recognisePageText does this row by row through recogniseCells.
 */
#include "app/headless/page_text.h"

#include <map>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/text_grid.h"

namespace headless {

namespace {

const std::map<platform::Glyph, unsigned char>& glyphCodes() {
    static const std::map<platform::Glyph, unsigned char> codes = [] {
        std::map<platform::Glyph, unsigned char> m;
        // emplace keeps the first entry, so of several codes with the same glyph the lowest is
        // given. The blank is left out because recogniseCell answers an empty cell before the
        // lookup.
        for (int c = 0; c < 256; ++c)
            if (platform::hasGlyph(static_cast<unsigned char>(c)) && c != ' ')
                m.emplace(platform::font()[static_cast<std::size_t>(c)], static_cast<unsigned char>(c));
        return m;
    }();
    return codes;
}

unsigned char recogniseCell(const std::uint8_t* pixels, int width, int top, int col, int background) {
    platform::Glyph shape{};
    int colour = background;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            int c = pixels[static_cast<std::size_t>((top + y) * width + col * 8 + x)];
            if (c == background) continue;
            // colour equals background until the first inked pixel sets it; a later pixel of
            // another colour settles the cell as "?".
            if (colour != background && c != colour) return '?';
            colour = c;
            // The leftmost pixel is the high bit: x = 2 sets 0x20.
            shape[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
        }
    }
    if (colour == background) return ' ';
    auto it = glyphCodes().find(shape);
    return it == glyphCodes().end() ? '?' : it->second;
}

}  // namespace

std::string recogniseCells(const std::uint8_t* pixels, int width, int top, int columns, int background) {
    std::string line;
    for (int col = 0; col < columns; ++col) line += static_cast<char>(recogniseCell(pixels, width, top, col, background));
    return platform::cp437ToUtf8(line);
}

std::string recognisePageText(const platform::Page& p) {
    std::string text;
    for (int row = 0; row < platform::textRows; ++row)
        text += recogniseCells(p.pixels.data(), platform::pageWidth, row * 8, platform::textColumns, 0) + '\n';
    return text;
}

}  // namespace headless
