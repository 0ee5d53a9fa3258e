/*
 * Draws the key card on a page of its own the first time it is wanted, then copies the card's
 * rectangle into the frame on each call. Building goes through platform::lookAside, which runs the
 * drawing and hands the finished page over to be kept. The layout is counted in text rows and
 * columns: the key tables from shared set how far the left column reaches, and the kinds, the
 * legend and the mouse help hang below it at fixed distances. Shapes come from the render code,
 * placed in pixels worked out from the same rows and columns.
 */
#include "app/window/key_card.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/shared/key_help.h"
#include "core/box_tools.h"
#include "core/point_tools.h"
#include "platform/cp437.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "render/shapes.h"

namespace window {

namespace {

using platform::pageWidth;

// The card's edge, in page pixels; the page shows around it.
constexpr int cardLeft = 8, cardTop = 8, cardRight = 631, cardBottom = 471;

constexpr std::uint8_t titleColour = 15, headColour = 14, keyColour = 11, textColour = 7;

// Indexed by a look's colour number, so the order counts and a colour above 15 would read past the
// end.
constexpr std::array<std::string_view, 16> colourNames{
    "black", "blue",       "green",       "cyan",       "red",           "magenta", "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};

struct KindNote {
    model::Table table;
    float kind;
    std::string_view note;
};

// Kinds without an entry, such as box kind 2 and the point kinds, leave their third text row
// empty.
constexpr std::array<KindNote, 5> kindNotes{{
    {model::Table::boxes, 1, "placed in the pen colour"},
    {model::Table::boxes, 3, "and its extra point"},
    {model::Table::boxes, 4, "from files or by e"},
    {model::Table::boxes, 5, "and its extra point"},
    {model::Table::boxes, 6, "from files or by e"},
}};

constexpr std::array<std::string_view, 5> legend{
    "a crosshair marks the cursor, an arrow at the edge one off the page;",
    "crosses and an outline show a box being placed, dots its extra point.",
    "The strip below shows the level, the cursor, the drawing colour, whether",
    "new boxes are outlines or filled, what the next press does, the counts",
    "and the last load or save. Nothing of it is part of the level.",
};

// The literals and help texts are UTF-8 while the text grid takes CP437, hence the conversion;
// text already in CP437 must not come through here.
void print(int row, int column, std::string_view utf8, std::uint8_t colour) {
    platform::locate(row, column);
    platform::setTextColor(colour);
    platform::printText(platform::utf8ToCp437(utf8), false);
}

// A list of keys from a row down; gives the row after it.
int printKeys(int row, int keyColumn, int whatColumn, std::span<const shared::KeyHelp> keys) {
    for (const shared::KeyHelp& k : keys) {
        print(row, keyColumn, k.keys, keyColour);
        // A description may hold several lines parted by '\n', the keys standing beside the first.
        // With "a\nb" from row 6, a goes to row 6, b to row 7 and the next entry starts on row 8.
        for (std::string_view what = k.what;; ++row) {
            auto end = what.find('\n');
            print(row, whatColumn, what.substr(0, end), textColour);
            if (end == std::string_view::npos) break;
            what.remove_prefix(end + 1);
        }
        ++row;
    }
    return row;
}

// One kind on three text rows from `row`, its shape in the pixels of the
// columns from shapeColumn on.
void printKind(model::Table table, float kind, int row, int column) {
    const std::optional<render::KindLook> look = render::lookOf(table, kind);
    // A kind without a look leaves its three rows blank; the others keep their places, as the
    // caller spaces them by number.
    if (!look) return;
    const bool boxes = table == model::Table::boxes;
    std::string key = boxes ? core::boxToolKey(kind) : core::pointToolKey(kind);
    platform::locate(row + 1, column);
    platform::setTextColor(keyColour);
    // The tool's key is in CP437 already (the sharp s is one byte there), so it bypasses print.
    platform::printText(key.empty() ? "-" : key, false);
    print(row + 1, column + 2, "kind " + std::to_string(static_cast<int>(kind)), textColour);
    const int colour = static_cast<int>(look->colour);
    const int textColumn = column + (boxes ? 15 : 13);
    print(row + 1, textColumn, "colour " + std::to_string(colour) + " " + std::string(colourNames[static_cast<std::size_t>(colour)]),
          textColour);
    for (const KindNote& n : kindNotes)
        if (n.table == table && n.kind == kind) print(row + 2, textColumn, n.note, textColour);
    // Text column c starts at pixel (c - 1) * 8. For column 3 the shape starts at x 88, one cell
    // after "kind 1" ends, and a box with its extra point reaches 126, short of the text at 136.
    const float x = static_cast<float>((column + 8) * 8), top = static_cast<float>((row - 1) * 8);
    const render::Placement at = boxes ? render::Placement{x, top + 5, x + 32, top + 19, x + 38, top + 12, 0}
                                       : render::Placement{x + 12, top + 12, 0, 0, 0, 0, 10};
    render::drawLook(*look, at, look->colour);
}

// Drawn once, with the editor's own text grid and shapes, on the page cleared
// for a moment: the editor's page is put back untouched.
void drawCard() {
    platform::drawBox(cardLeft, cardTop, cardRight, cardBottom, 7);
    print(3, 3, "vexoedit keys", titleColour);
    print(3, 52, "F1 or Esc closes this card", titleColour);
    print(5, 3, "Main loop", headColour);
    int mainEnd = printKeys(6, 3, 13, shared::mainLoopKeys);
    print(5, 43, "Property editor (e)", headColour);
    int propertyEnd = printKeys(6, 43, 54, shared::propertyKeys);
    print(propertyEnd + 1, 43, "Window", headColour);
    // The row returned is not used: the kinds are placed below the main loop's list alone, so the
    // lists on this side must end above kindsRow.
    printKeys(propertyEnd + 2, 43, 54, shared::windowKeys);
    const int kindsRow = mainEnd + 2;
    print(kindsRow, 3, "Boxes", headColour);
    print(kindsRow, 43, "Points", headColour);
    for (int kind = 1; kind <= 6; ++kind) printKind(model::Table::boxes, static_cast<float>(kind), kindsRow + 1 + 3 * (kind - 1), 3);
    for (int kind = 1; kind <= 4; ++kind) printKind(model::Table::points, static_cast<float>(kind), kindsRow + 1 + 3 * (kind - 1), 43);
    // Six box kinds of three rows fill kindsRow + 1 to kindsRow + 18, which leaves one row blank
    // before the legend.
    const int legendRow = kindsRow + 20;
    print(legendRow, 3, "Over the page", headColour);
    for (std::size_t i = 0; i < legend.size(); ++i) print(legendRow + 1 + static_cast<int>(i), 3, legend[i], textColour);
    const int mouseRow = legendRow + static_cast<int>(legend.size()) + 1;
    print(mouseRow, 3, "The mouse", headColour);
    for (std::size_t i = 0; i < shared::mouseHelp.size(); ++i)
        print(mouseRow + 1 + static_cast<int>(i), 3, shared::mouseHelp[i], textColour);
}

platform::Page buildCard() {
    platform::Page card;
    // The drawn page is copied out inside the callback, since the editor's page takes its place
    // again afterwards.
    platform::lookAside(drawCard, [&](const platform::Page& drawn) { card = drawn; });
    return card;
}

}  // namespace

void drawKeyCard(Frame& f) {
    // Built at the first call and kept until the program ends. The copy uses pageWidth as the row
    // length of both sides, so frame and page must be equally wide.
    static const platform::Page card = buildCard();
    for (int y = cardTop; y <= cardBottom; ++y)
        std::copy_n(card.pixels.begin() + y * pageWidth + cardLeft, cardRight - cardLeft + 1,
                    f.begin() + y * pageWidth + cardLeft);
}

}  // namespace window
