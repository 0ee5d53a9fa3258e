#pragma once
// The mouse's tools: the eight placement keys and `move`, chosen in a row of
// the strip. A tool is only which key a click hands the editor.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/window/frame.h"
#include "model/model.h"

namespace window {

struct MouseTool {
    std::string key;  // the editor's key; empty for move
    model::Table table;
    float kind;
    std::string_view about;  // what the tool does, for the strip
};

extern const std::span<const MouseTool> mouseTools;

// The chosen tool, an index into mouseTools; move at the start.
extern std::size_t chosenTool;
const MouseTool& mouseTool();
bool isBoxTool(const MouseTool& t);

// The tool row's pixels, colour 0 where nothing is drawn.
using ToolRowPixels = std::array<std::uint8_t, toolRowHeight * frameWidth>;

// Draws the tools' kinds with the editor's own shapes, as the tool row shows
// them, on the page, which is reset after: only before the editor starts.
void drawToolIcons();
// What drawToolIcons drew; nothing before.
const ToolRowPixels& toolIcons();

// The tool drawn at frame pixel (x, y), if any.
std::optional<std::size_t> toolAt(int x, int y);
void drawToolRow(Frame& f);
// The same onto a frame whose tool row holds what either drew last; false
// when that is still the row, which is then left as it is.
bool updateToolRow(Frame& f);

}  // namespace window
