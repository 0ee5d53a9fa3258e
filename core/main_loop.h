#pragma once

namespace core {

// Where each pass with a key shows the counts: this text row, from this
// column to the row's end.
constexpr int statusRow = 1, statusColumn = 68;

// Runs passes until Escape; failures propagate to the error handler.
void mainLoop();

}  // namespace core
