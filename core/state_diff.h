#pragma once
// Differences between two states of the page and of the tables, and how to
// put either side of them back: what the undo history keeps of each step.
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "platform/page.h"

namespace core {

using PagePixels = decltype(platform::Page::pixels);
using Rows = platform::RowSet;

// Pixels that changed from one colour to another, as runs of equal change.
struct PixelRun {
    std::uint32_t start;  // index into the pixels
    std::uint32_t length : 24;
    std::uint32_t before : 4, after : 4;
};

// One level value that changed, by its place among the level's 32-bit words.
struct ValueChange {
    std::uint32_t word;
    std::uint32_t before, after;  // the float's bits
};

enum class Side { before, after };

// Appends the runs that take `from` to `to`, which differ in `rows` at most.
void diffPixels(const PagePixels& from, const PagePixels& to, const Rows& rows, std::vector<PixelRun>& runs);
// The same for the rows from first to end, before end.
void diffRows(const PagePixels& from, const PagePixels& to, int first, int end, std::vector<PixelRun>& runs);
void applyRuns(PagePixels& pixels, const std::vector<PixelRun>& runs, Side side);

// Appends the values that take `from` to `to`.
void diffLevel(const model::Level& from, const model::Level& to, std::vector<ValueChange>& changes);
void applyChanges(model::Level& level, const std::vector<ValueChange>& changes, Side side);

// Runs and value changes packed as bytes, as the history keeps them: a
// thousand steps are kept, and packed a run takes about 3 bytes where it
// takes 8, a change about 6 where it takes 12. The pack functions append;
// the others read the bytes from begin to end, as one pack call wrote them.
using Packed = std::vector<std::uint8_t>;
void packRuns(const std::vector<PixelRun>& runs, Packed& out);
void unpackRuns(const std::uint8_t* begin, const std::uint8_t* end, std::vector<PixelRun>& runs);
void applyPackedRuns(PagePixels& pixels, const std::uint8_t* begin, const std::uint8_t* end, Side side);
void packChanges(const std::vector<ValueChange>& changes, Packed& out);
void unpackChanges(const std::uint8_t* begin, const std::uint8_t* end, std::vector<ValueChange>& changes);
void applyPackedChanges(model::Level& level, const std::uint8_t* begin, const std::uint8_t* end, Side side);

}  // namespace core
