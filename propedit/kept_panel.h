#pragma once
// The property panel's two text rows kept as cells, as the whole write
// leaves them (every entry in panel order, then the field mark), so that a
// pass need only compare them with the page where they may differ.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/number_text.h"
#include "platform/page.h"
#include "propedit/fields.h"

namespace propedit {

constexpr int panelRows[] = {57, 58};
constexpr int panelTextColour = 15, fieldMarkColour = 4;

struct PanelCells {
    // The last text of each cell (unknownCell where none is written).
    std::array<std::array<platform::CellText, platform::cellColumns>, 2> rows;
    int endRow;  // the text row the write ends on
};

// Columns [from, to) of a row.
struct ColumnRange {
    std::size_t from = platform::cellColumns, to = 0;
    void add(std::size_t a, std::size_t b) {
        from = a < from ? a : from;
        to = b > to ? b : to;
    }
};

// Brings the kept cells to object `number` of the editor's table, whose
// fields are `fields`, with field `mark` (if any) marked. `valuesKept`: no
// value can have changed since the last call; `edited`: none but this
// field's value can have (nullptr: any may have).
void makeWithMark(const KindFields& fields, const Field* mark, int number, bool valuesKept, const Field* edited);

// The cells the last makeWithMark made, and of each row the columns where
// they may differ from what the pass before showed.
const PanelCells& withMark();
const std::array<ColumnRange, 2>& changedColumns();
// The page shows withMark(): nothing differs.
void changesShown();

// Values may have changed since the last call, whatever the next key: the
// next makeWithMark compares every one.
void forgetValues();

// The print form of v, the value of field f of the editor's table, as the
// panel keeps it where it does.
std::string_view printFormIn(platform::PrintBuffer& buf, const Field& f, float v);

}  // namespace propedit
