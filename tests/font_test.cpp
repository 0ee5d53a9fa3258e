/*
 * Pins down the bitmap font: which codes have a glyph, that no two glyphs match, and how rows and
 * bits are laid out.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Codes 32 to 126 are 95, and the seven in the set bring the total to 102.
bool meantToBeDrawn(unsigned code) {
    static const std::set<unsigned> german = {132, 148, 129, 142, 153, 154, 225};
    return (code >= 32 && code <= 126) || german.count(code) > 0;
}

TEST(Font, DrawsExactlyAsciiAndTheGermanLetters) {
    for (unsigned code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(platform::hasGlyph(static_cast<unsigned char>(code)), meantToBeDrawn(code));
        // A code without a glyph still has a table entry, which must be empty.
        if (!meantToBeDrawn(code)) {
            EXPECT_EQ(platform::font()[code], platform::Glyph{});
        }
    }
}

// Text is read back from pixels, so no two drawn glyphs may look alike.
TEST(Font, DrawnGlyphsAreDistinctAndOnlyBlankIsEmpty) {
    std::set<platform::Glyph> seen;
    for (unsigned code = 0; code < 256; ++code) {
        if (!platform::hasGlyph(static_cast<unsigned char>(code))) continue;
        SCOPED_TRACE(code);
        const platform::Glyph& g = platform::font()[code];
        EXPECT_EQ(g == platform::Glyph{}, code == ' ');
        // insert gives false when an equal glyph is already in the set, so the trace names the
        // later code of a matching pair.
        EXPECT_TRUE(seen.insert(g).second);
    }
}

TEST(Font, RowsComeOutAsDrawnWithBitSevenLeftmost) {
    struct Case {
        unsigned char code;
        platform::Glyph rows;
    };
    // The stem of L is 0x80, the leftmost column alone; with the bits reversed it would be 0x01.
    const Case cases[] = {
        {'A', {0x10, 0x28, 0x44, 0x82, 0xFE, 0x82, 0x82, 0x00}},
        {'L', {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFE, 0x00}},
        {'g', {0x00, 0x00, 0x7E, 0x82, 0x82, 0x7E, 0x02, 0x7C}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(platform::font()[c.code], c.rows);
    }
}

}  // namespace
