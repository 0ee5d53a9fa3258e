// The text grid: where text lands, wrapping, scrolling and line input.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "app/headless/page_text.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "tests/queue_keyboard.h"

namespace {

using platform::page;

// Recognises the whole page anew on each call, so it shows what stands there at that moment. Rows
// count from 1.
std::string row(int r) {
    std::istringstream lines(headless::recognisePageText(page));
    std::string line;
    for (int i = 1; i <= r; ++i) std::getline(lines, line);
    return line;
}

using vt::QueueKeyboard;

// Each character becomes a key of its own, with Enter last, as inputText takes them one at a time.
void typeLine(QueueKeyboard& kb, const std::string& text) {
    for (char c : text) kb.keys.emplace_back(1, c);
    kb.keys.push_back(platform::key::enter);
}

class TextGrid : public testing::Test {
protected:
    // The page is one global shared by all tests, so each starts from a reset one.
    void SetUp() override { platform::resetPage(); }
};

TEST_F(TextGrid, TextAndNumbersLandAtTheTextPosition) {
    platform::locate(1, 68);
    platform::printText("L", false);
    platform::printNumber(3, false);
    platform::printText("I", false);
    platform::printNumber(-0.5f, true);
    // A number takes a place for its sign and a blank after it: " 3 " fills columns 69 to 71. The
    // minus uses the sign's place and the zero before the point is dropped, giving "-.5 ".
    EXPECT_EQ(row(1).substr(67, 9), "L 3 I-.5 ");
    EXPECT_EQ(page.textRow, 2);
    EXPECT_EQ(page.textCol, 1);
}

TEST_F(TextGrid, GlyphsTakeTheTextColourAndBlanksErase) {
    platform::fillBox(0, 0, 639, 7, 3);
    platform::setTextColor(4);
    platform::printText("A ", false);
    std::set<int> colours;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) colours.insert(platform::getPixel(x, y));
    // No 3 is left in the cell: a glyph also paints its background, in colour 0.
    EXPECT_EQ(colours, (std::set<int>{0, 4}));
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) EXPECT_EQ(platform::getPixel(x, y), 0);
    // x = 16 begins the third cell, which nothing was written to.
    EXPECT_EQ(platform::getPixel(16, 0), 3);
}

TEST_F(TextGrid, AWriteLongerThanTheRestOfItsRowStartsOnTheNext) {
    platform::locate(3, 75);
    // Columns 75 to 80 hold six characters, so these eight move to row 4 as a whole and leave row
    // 3 blank.
    platform::printText("abcdefgh", false);
    EXPECT_EQ(row(3), std::string(80, ' '));
    EXPECT_EQ(row(4).substr(0, 9), "abcdefgh ");
    platform::locate(5, 75);
    platform::printText("abcdef", false);  // fits exactly
    EXPECT_EQ(row(5).substr(74), "abcdef");
    platform::locate(6, 1);
    platform::printText(std::string(85, 'x'), false);  // from column 1 it wraps where it must
    EXPECT_EQ(row(6), std::string(80, 'x'));
    EXPECT_EQ(row(7).substr(0, 6), "xxxxx ");
}

TEST_F(TextGrid, WritingBelowTheLastRowScrollsThePageUpOneRow) {
    platform::locate(1, 1);
    platform::printText("top", true);
    // A marker outside the text: scrolling by one row moves it up 8 pixels, from y 100 to 92.
    platform::setPixel(5, 100, 9);
    platform::locate(60, 1);
    platform::printText("last", true);
    EXPECT_EQ(row(1).substr(0, 3), "top");  // a line end alone does not scroll
    // The position is already below row 60, and this text is what makes the page scroll.
    platform::printText("more", false);
    EXPECT_EQ(row(1).substr(0, 3), "   ");
    EXPECT_EQ(row(59).substr(0, 4), "last");
    EXPECT_EQ(row(60).substr(0, 4), "more");
    EXPECT_EQ(platform::getPixel(5, 92), 9);
}

TEST_F(TextGrid, InputTextEchoesTrimsUnquotesAndAsksAgain) {
    QueueKeyboard kb;
    platform::useKeyboard(kb);
    struct Case {
        std::vector<std::string> lines;
        std::string answer;
    };
    // In turn: outer blanks are trimmed, quotes go but protect their comma, and an empty line is
    // an answer. A bare comma or text after a closing quote is refused.
    for (const Case& c : {Case{{"  12  "}, "12"}, Case{{"\"a, b\""}, "a, b"}, Case{{""}, ""},
                          Case{{"1,2", "\"x\" y", "7"}, "7"}}) {
        platform::resetPage();
        kb.keys.clear();
        for (const auto& l : c.lines) typeLine(kb, l);
        EXPECT_EQ(platform::inputText("Levelnum:"), c.answer);
        // Every line typed was used, so nothing was accepted too early.
        EXPECT_TRUE(kb.keys.empty());
    }
    // The last case: each malformed line brought the message and the prompt again.
    EXPECT_EQ(row(1).substr(0, 14), "Levelnum:? 1,2");
    EXPECT_EQ(row(2).substr(0, 28), "Korrigieren Sie die Eingabe ");
    EXPECT_EQ(row(3).substr(0, 16), "Levelnum:? \"x\" y");
    EXPECT_EQ(row(5).substr(0, 13), "Levelnum:? 7 ");
    // Two refused lines took two rows each, the answer one.
    EXPECT_EQ(page.textRow, 6);
}

TEST_F(TextGrid, InputTextBackspaceErasesTheLastCharacter) {
    QueueKeyboard kb;
    platform::useKeyboard(kb);
    // Backspace takes away the 2, and the left arrow neither moves nor adds anything, so "13"
    // remains.
    kb.keys = {"1", "2", platform::key::backspace, "3", platform::key::left, platform::key::enter};
    EXPECT_EQ(platform::inputText("Levelnum:"), "13");
    EXPECT_EQ(row(1).substr(0, 14), "Levelnum:? 13 ");
}

}  // namespace

namespace {

// The 64 pixels of text cell (row, col).
std::vector<int> cellPixels(int r, int c) {
    std::vector<int> v;
    // Rows and columns count from 1: cell (10, 5) starts at x 32, y 72, which is index 72 * 640 +
    // 32 = 46112.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) v.push_back(page.pixels[static_cast<std::size_t>(((r - 1) * 8 + y) * 640 + (c - 1) * 8 + x)]);
    return v;
}

void writeAt(int r, int c, const std::string& t, float colour) {
    platform::locate(r, c);
    platform::setTextColor(colour);
    platform::printText(t, false);
}

// Text written again unchanged draws nothing, so whatever drew into its cells
// in between must make it draw again.
TEST_F(TextGrid, TextWrittenAgainOverGraphicsIsDrawnAgain) {
    writeAt(10, 5, "W", 14);
    const std::vector<int> written = cellPixels(10, 5);
    // The W covers x 32 to 39 and y 72 to 79. Each drawing reaches into that square, some only
    // with a corner or an edge.
    const std::function<void()> drawings[] = {
        [] { platform::setPixel(35, 75, 1); },
        [] { platform::drawBox(34, 74, 100, 200, 2); },
        [] { platform::drawBox(0, 0, 36, 78, 2); },
        [] { platform::fillBox(33, 73, 34, 74, 3); },
        [] { platform::drawLine(0, 79, 639, 72, 4); },
        [] { platform::drawCircle(36, 76, 2, 5); },
        [] { platform::drawCircle(36, 76, 10, 5, 0.18f); },
        [] { platform::clearScreen(); },
    };
    for (const auto& draw : drawings) {
        draw();
        writeAt(10, 5, "W", 14);
        EXPECT_EQ(cellPixels(10, 5), written);
        // Held text reaches the page the same way.
        draw();
        {
            // The text is drawn when hold goes out of scope, so the comparison has to stand after
            // the block.
            const platform::TextHold hold;
            writeAt(10, 5, "W", 14);
        }
        EXPECT_EQ(cellPixels(10, 5), written);
    }
}

TEST_F(TextGrid, HeldTextEndsAsTheLastTextOfEachCellAndKeepsThePosition) {
    writeAt(57, 1, "Kind: 3 ", 15);
    const std::vector<int> blank = cellPixels(58, 70);
    {
        const platform::TextHold hold;
        writeAt(57, 1, "X1:        ", 15);
        // Overwrites columns 4 to 7 of the text above, blanks included, which leaves "X1:", then "
        // 12 ", then the four blanks that remain of the first write.
        writeAt(57, 4, " 12 ", 4);
        writeAt(58, 78, "long", 15);  // wraps to the next row
        EXPECT_EQ(row(57).substr(0, 8), "Kind: 3 ");  // nothing drawn yet
    }
    EXPECT_EQ(row(57).substr(0, 11), "X1: 12     ");
    EXPECT_EQ(row(59).substr(0, 4), "long");
    // The text that did not fit left nothing in the row where it was first placed.
    EXPECT_EQ(cellPixels(58, 78), blank);
    EXPECT_EQ(page.textRow, 59);
    EXPECT_EQ(page.textCol, 5);
    std::set<int> colours;
    // These four cells come from the later write alone, so its colour 4 must show and the earlier
    // 15 must not.
    for (int c = 4; c <= 7; ++c)
        for (int p : cellPixels(57, c)) colours.insert(p);
    EXPECT_EQ(colours, (std::set<int>{0, 4}));
}

TEST_F(TextGrid, HeldTextReachesThePageWhenAFailureEndsTheHold) {
    try {
        const platform::TextHold hold;
        writeAt(57, 1, "held", 15);
        // Leaving by an exception destroys hold as well, and that both draws the text and ends the
        // holding.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(row(57).substr(0, 4), "held");
    writeAt(58, 1, "after", 15);  // no longer held
    EXPECT_EQ(row(58).substr(0, 5), "after");
}

// Scrolling moves what the cells are known to show along with their pixels.
TEST_F(TextGrid, ScrolledTextIsRewrittenWhereItNowStands) {
    writeAt(60, 1, "A", 15);
    platform::locate(60, 1);
    // Moves the position below the last row without scrolling yet.
    platform::printText("", true);
    platform::printText("B", false);  // scrolls: A moves to row 59
    EXPECT_EQ(row(59).substr(0, 1), "A");
    // The page now shows A in row 59 and B in row 60. Swapping them makes both writes differ from
    // what their cells hold, so neither may be skipped as unchanged.
    writeAt(60, 1, "A", 15);
    writeAt(59, 1, "B", 15);
    EXPECT_EQ(row(59).substr(0, 1), "B");
    EXPECT_EQ(row(60).substr(0, 1), "A");
}

}  // namespace
