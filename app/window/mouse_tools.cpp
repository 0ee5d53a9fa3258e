/*
 * Keeps the row of mouse tools in the strip: which tool is chosen, which one a pixel falls on and
 * how the row looks. The icons are drawn once on the editor's page with the editor's own shapes
 * and copied off it. A row is then put together in a frame from background, icons, letters and a
 * border, and kept, so that later frames take a plain copy. drawToolIcons has to run before the
 * first row is drawn, since a row kept without icons is reused until another tool is chosen.
 */
#include "app/window/mouse_tools.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/page.h"
#include "render/shapes.h"

namespace window {

namespace {

using model::Table;

// A tool's position here is both its slot in the row and its value in chosenTool. The entry
// without a key has to stay last: chosenTool starts there, and slotLeft takes no account of its
// different width.
const std::array<MouseTool, 9> tools{{
    {"r", Table::boxes, 1, "box of kind 1, drag from corner to corner (or click at each)"},
    {"l", Table::boxes, 2, "box of kind 2, drag from corner to corner (or click at each)"},
    {"p", Table::boxes, 3, "box of kind 3, drag corner to corner, then click at the extra point"},
    {"d", Table::boxes, 5, "box of kind 5, drag corner to corner, then click at the extra point"},
    {"c", Table::points, 1, "point of kind 1, click to place it"},
    {"0", Table::points, 2, "point of kind 2, click to place it"},
    {platform::key::sharpS, Table::points, 3, "point of kind 3, click to place it"},
    {"j", Table::points, 4, "point of kind 4, click to place it"},
    {"", Table::boxes, 0, "a click moves the cursor there"},
}};

constexpr std::uint8_t ink = 15, chosenInk = 14, hintInk = 7;
constexpr int labelLeft = 8, moveSlotWidth = 40, hintLeft = 368;

int slotLeft(std::size_t i) { return firstToolLeft + static_cast<int>(i) * toolSlotWidth; }
// The last column of the slot, itself included; two columns stay free before the next slot. Move,
// 40 wide, ends 37 columns after its left edge.
int slotRight(std::size_t i) { return slotLeft(i) + (tools[i].key.empty() ? moveSlotWidth : toolSlotWidth) - 3; }

// The top bit of a glyph byte is its leftmost pixel. Only set bits are written, so the background
// shows between the strokes. Nothing is clipped: the caller keeps the text within the row.
void text(Frame& f, int x, std::string_view utf8, std::uint8_t colour) {
    for (unsigned char code : platform::utf8ToCp437(utf8)) {
        const platform::Glyph& g = platform::font()[code];
        for (int y = 0; y < 8; ++y)
            for (int dx = 0; dx < 8; ++dx)
                if (g[static_cast<std::size_t>(y)] & (0x80 >> dx))
                    f[static_cast<std::size_t>((toolRowTop + 1 + y) * frameWidth + x + dx)] = colour;
        x += 8;
    }
}

ToolRowPixels icons{};

}  // namespace

const std::span<const MouseTool> mouseTools{tools};

// The first rows of the page are the icons' own only while the editor has not
// started with it, which it does by resetting the page: a copy of the page
// to put back would double it for a moment.
void drawToolIcons() {
    platform::resetPage();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const MouseTool& t = tools[i];
        auto look = render::lookOf(t.table, t.kind);
        if (!look) continue;
        // The key's letter takes columns 2 to 9 of the slot, so the icon starts at 11.
        const float x = static_cast<float>(slotLeft(i) + 11);
        const render::Placement at = t.table == Table::boxes ? render::Placement{x, 2, x + 13, 7, x + 16, 4, 0}
                                                             : render::Placement{x + 7, 5, 0, 0, 0, 0, 7};
        render::drawLook(*look, at, look->colour);
    }
    // One flat copy is enough only because a page row is as long as a frame row.
    std::copy_n(platform::page.pixels.begin(), icons.size(), icons.begin());
    platform::resetPage();
}

const ToolRowPixels& toolIcons() { return icons; }

std::size_t chosenTool = tools.size() - 1;

const MouseTool& mouseTool() { return tools[chosenTool]; }

// Move is listed under boxes as well, so the table alone does not tell.
bool isBoxTool(const MouseTool& t) { return !t.key.empty() && t.table == Table::boxes; }

std::optional<std::size_t> toolAt(int x, int y) {
    if (y < toolRowTop || y >= toolRowTop + toolRowHeight) return std::nullopt;
    for (std::size_t i = 0; i < tools.size(); ++i)
        if (x >= slotLeft(i) && x <= slotRight(i)) return i;
    return std::nullopt;
}

namespace {

void drawToolRowNow(Frame& f) {
    // Filled first, so that nothing the frame held before gets into the kept row.
    std::fill_n(f.begin() + toolRowTop * frameWidth, toolRowHeight * frameWidth, stripBackground);
    text(f, labelLeft, "mouse", ink);
    for (int y = 0; y < toolRowHeight; ++y)
        for (int x = firstToolLeft; x < hintLeft; ++x)
            if (std::uint8_t c = icons[static_cast<std::size_t>(y * frameWidth + x)])
                f[static_cast<std::size_t>((toolRowTop + y) * frameWidth + x)] = c;
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const std::uint8_t colour = i == chosenTool ? chosenInk : ink;
        // The keys are stored in CP437, while text() takes UTF-8.
        text(f, slotLeft(i) + 2, tools[i].key.empty() ? "move" : platform::cp437ToUtf8(tools[i].key), colour);
    }
    // The chosen tool framed.
    const int left = slotLeft(chosenTool), right = slotRight(chosenTool), bottom = toolRowTop + toolRowHeight - 1;
    for (int x = left; x <= right; ++x) {
        f[static_cast<std::size_t>(toolRowTop * frameWidth + x)] = chosenInk;
        f[static_cast<std::size_t>(bottom * frameWidth + x)] = chosenInk;
    }
    for (int y = toolRowTop; y <= bottom; ++y) {
        f[static_cast<std::size_t>(y * frameWidth + left)] = chosenInk;
        f[static_cast<std::size_t>(y * frameWidth + right)] = chosenInk;
    }
    text(f, hintLeft, "right click: edit an object", hintInk);
}

// The row changes only with the chosen tool: drawn again when it changes,
// otherwise copied.
ToolRowPixels drawnRow;
// Empty until the first drawing, so the first comparison fails whichever tool is chosen.
std::optional<std::size_t> drawnFor;

}  // namespace

void drawToolRow(Frame& f) {
    const auto row = f.begin() + toolRowTop * frameWidth;
    if (drawnFor == chosenTool) {
        std::copy(drawnRow.begin(), drawnRow.end(), row);
        return;
    }
    drawToolRowNow(f);
    std::copy_n(row, drawnRow.size(), drawnRow.begin());
    drawnFor = chosenTool;
}

bool updateToolRow(Frame& f) {
    if (drawnFor == chosenTool) return false;
    drawToolRow(f);
    return true;
}

}  // namespace window
