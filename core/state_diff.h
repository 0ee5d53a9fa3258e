#pragma once
// Differences between two states of the page and of the tables, and how to
// put either side of them back: what the undo history keeps of each step.
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "platform/page.h"

namespace core {

using PagePixels = decltype(platform::Page::pixels);

// Pixels that changed from one colour to another, as runs of equal change.
struct PixelRun {
    std::uint32_t start;  // index into the pixels
    std::uint32_t length : 24;
    std::uint32_t before : 4, after : 4;
};

// One table value that changed, by its place among the table's 32-bit words.
struct ValueChange {
    std::uint32_t word;
    std::uint32_t before, after;  // the float's bits
};

enum class Side { before, after };

// Appends the runs that take `from` to `to`.
void diffPixels(const PagePixels& from, const PagePixels& to, std::vector<PixelRun>& runs);
void applyRuns(PagePixels& pixels, const std::vector<PixelRun>& runs, Side side);

// Appends the values that take `from` to `to`.
void diffTable(const model::BoxTable& from, const model::BoxTable& to, std::vector<ValueChange>& changes);
void diffTable(const model::PointTable& from, const model::PointTable& to, std::vector<ValueChange>& changes);
void applyChanges(model::BoxTable& table, const std::vector<ValueChange>& changes, Side side);
void applyChanges(model::PointTable& table, const std::vector<ValueChange>& changes, Side side);

}  // namespace core
