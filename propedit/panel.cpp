#include "propedit/panel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "model/model.h"
#include "platform/keyboard.h"
#include "platform/number_text.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "propedit/editor_state.h"
#include "propedit/fields.h"

namespace propedit {

namespace {

constexpr float textColour = 15;
constexpr float markColour = 15;
constexpr float fieldMarkColour = 4;
constexpr int panelRows[] = {57, 58};
constexpr int panelWidth = 78;

void writeEntry(const Field& f, int number) {
    platform::locate(f.row, f.column);
    platform::printText(f.label, false);
    platform::printNumber(f.value.read(number), f.blankRun == 0);
    if (f.blankRun > 0) {
        platform::printSpaces(f.blankRun);
        platform::printText("", true);
    }
}

void writePanel(int number) {
    platform::setTextColor(textColour);
    const KindFields& fields = fieldsOfKind(model::editor.editTable, model::kindOf(model::editor.editTable, number));
    for (std::size_t i = 0; i < fields.count; ++i) writeEntry(*fields.inOrder[i], number);
}

void markField(int number) {
    platform::setTextColor(fieldMarkColour);
    if (const Field* f = fieldAt(model::editor.editTable, number, model::editor.fieldIndex)) {
        platform::locate(f->row, f->column);
        platform::printText(f->label, false);
        platform::printNumber(f->value.read(number), true);
    }
    platform::setTextColor(textColour);
}

// The panel's two rows as writePanel and markField leave them: the last text
// of each cell they write (unknownCell where they write none), and the text
// row they end on.
struct PanelCells {
    std::array<std::array<platform::CellText, platform::textColumns>, 2> rows;
    int endRow;
};

// Known when the last pass left the panel's cells as `shown` has them, and
// every drawing since went through drawObject, which notes in `reached` the
// columns of the panel's rows it may have drawn into. Not known before the
// first pass of an editor.
bool shownKnown = false;
render::Columns reached;

platform::CellText* cellAt(PanelCells& p, int row, int col) {
    return &p.rows[static_cast<std::size_t>(row - panelRows[0])][static_cast<std::size_t>(col - 1)];
}

// Puts text t at (row, col) on, in colour; gives the column after it.
int place(PanelCells& p, int row, int col, std::string_view t, int colour) {
    platform::CellText* cell = cellAt(p, row, col);
    const auto coloured = static_cast<platform::CellText>(colour << 8);
    for (char code : t) {
        const auto c = static_cast<platform::CellText>(static_cast<unsigned char>(code));
        *cell++ = code == ' ' ? c : static_cast<platform::CellText>(c | coloured);  // a blank has no colour
    }
    return col + static_cast<int>(t.size());
}

// Puts n cells (at most 16) at (row, col) on; gives the column after them.
// Copied in two overlapping pieces where there are enough of them.
int placeCells(PanelCells& p, int row, int col, const platform::CellText* cells, std::size_t n) {
    platform::CellText* to = cellAt(p, row, col);
    auto copy = [&](std::size_t at, auto piece) {
        std::memcpy(&piece, cells + at, sizeof piece);
        std::memcpy(to + at, &piece, sizeof piece);
    };
    if (n >= 8) {
        struct Eight {
            std::uint64_t a, b;
        };
        copy(0, Eight{});
        copy(n - 8, Eight{});
    } else if (n >= 4) {
        copy(0, std::uint64_t{});
        copy(n - 4, std::uint64_t{});
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = cells[i];
    }
    return col + static_cast<int>(n);
}

// A text's cells in colour: a blank has no colour.
template <std::size_t N>
std::size_t cellsOf(std::string_view t, int colour, std::array<platform::CellText, N>& cells) {
    const auto coloured = static_cast<platform::CellText>(colour << 8);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<platform::CellText>(static_cast<unsigned char>(t[i]));
        cells[i] = t[i] == ' ' ? c : static_cast<platform::CellText>(c | coloured);
    }
    return t.size();
}

// Four at a time: the runs are long, and a row's end is never passed.
void placeBlanks(PanelCells& p, int row, int col, int n) {
    platform::CellText* cell = cellAt(p, row, col);
    constexpr std::uint64_t four = 0x0001000100010001u * platform::blankCell;
    int i = 0;
    for (; i + 4 <= n; i += 4) std::memcpy(cell + i, &four, sizeof four);
    for (; i < n; ++i) cell[i] = platform::blankCell;
}

// The print form of each field's value, formatted again only when the value
// changes: a key changes one value at most.
struct KeptText {
    const Field* field = nullptr;
    std::uint32_t bits = 0;
    platform::PrintBuffer buf;
    std::size_t size = 0;
    std::array<platform::CellText, std::tuple_size_v<platform::PrintBuffer>> cells;  // in the panel's colour
    std::string_view text() const { return {buf.data(), size}; }
};
std::array<KeptText, 16> keptTexts;

const KeptText& kept(const Field& f) { return keptTexts[static_cast<std::size_t>(&f - fieldsOf(model::editor.editTable).data())]; }
std::string_view keptText(const Field& f) { return kept(f).text(); }

// Each field's label in the panel's colour, by its place in its table.
struct LabelCells {
    std::array<platform::CellText, 16> cells;
    std::size_t size;
};
template <model::Table t>
const std::array<LabelCells, 16>& labelCellsOf() {
    static const std::array<LabelCells, 16> labels = [] {
        std::array<LabelCells, 16> l{};
        const std::span<const Field> fields = fieldsOf(t);
        for (std::size_t i = 0; i < fields.size(); ++i) l.at(i).size = cellsOf(fields[i].label, static_cast<int>(textColour), l[i].cells);
        return l;
    }();
    return labels;
}
const LabelCells& labelCells(const Field& f) {
    const std::size_t at = static_cast<std::size_t>(&f - fieldsOf(model::editor.editTable).data());
    return model::editor.editTable == model::Table::boxes ? labelCellsOf<model::Table::boxes>()[at] : labelCellsOf<model::Table::points>()[at];
}

// The panel's rows, a bit each: bit 0 is row 57.
unsigned rowBit(int row) { return 1u << (row - panelRows[0]); }

// The panel without the field mark, each row made again only when a value
// it shows changes (the kind and the table decide which it shows); a row
// does not fit when an entry would reach past its end, where writes wrap.
PanelCells unmarked;
const KindFields* unmarkedFields = nullptr;
std::array<bool, 2> rowFits{};

// The rows made again.
unsigned makeUnmarked(int number) {
    const KindFields& fields = fieldsOfKind(model::editor.editTable, model::kindOf(model::editor.editTable, number));
    const Field* table = fieldsOf(model::editor.editTable).data();
    unsigned rows = unmarkedFields == &fields ? 0 : rowBit(panelRows[0]) | rowBit(panelRows[1]);
    unmarkedFields = &fields;
    for (std::size_t i = 0; i < fields.count; ++i) {
        const Field& f = *fields.inOrder[i];
        const float v = f.value.read(number);
        const auto bits = std::bit_cast<std::uint32_t>(v);
        KeptText& k = keptTexts[static_cast<std::size_t>(&f - table)];
        if (k.field != &f || k.bits != bits) {
            k.field = &f;
            k.bits = bits;
            k.size = cellsOf(platform::printFormIn(k.buf, v), static_cast<int>(textColour), k.cells);
            rows |= rowBit(f.row);
        }
    }
    if (!rows) return 0;
    PanelCells& p = unmarked;
    for (int row : panelRows) {
        if (!(rows & rowBit(row))) continue;
        p.rows[static_cast<std::size_t>(row - panelRows[0])].fill(platform::unknownCell);
        rowFits[static_cast<std::size_t>(row - panelRows[0])] = true;
    }
    for (std::size_t i = 0; i < fields.count; ++i) {
        const Field& f = *fields.inOrder[i];
        if (!(rows & rowBit(f.row))) continue;
        const KeptText& value = kept(f);
        if (f.column - 1 + f.label.size() + value.size + static_cast<std::size_t>(f.blankRun) > platform::textColumns) {
            rowFits[static_cast<std::size_t>(f.row - panelRows[0])] = false;
            continue;
        }
        const LabelCells& label = labelCells(f);
        const int afterLabel = placeCells(p, f.row, f.column, label.cells.data(), label.size);
        placeBlanks(p, f.row, placeCells(p, f.row, afterLabel, value.cells.data(), value.size), f.blankRun);
    }
    p.endRow = fields.inOrder[fields.count - 1]->row + 1;
    return rows;
}

// The panel with the field mark, as the last pass brought it to: the page's
// cells differ from it at most in the columns `changed` holds of each row,
// [from, to), besides those that graphics drew into.
PanelCells withMark;
const Field* markedField = nullptr;
unsigned rowsToCopy = 0;  // rows of unmarked made again since withMark took them
struct ColumnRange {
    std::size_t from = platform::textColumns, to = 0;
    void add(std::size_t a, std::size_t b) {
        from = std::min(from, a);
        to = std::max(to, b);
    }
};
std::array<ColumnRange, 2> changed;

ColumnRange& changedOf(int row) { return changed[static_cast<std::size_t>(row - panelRows[0])]; }

void placeMark(const Field* f) {
    markedField = f;
    if (!f) return;
    const int colour = static_cast<int>(fieldMarkColour);
    const int end = place(withMark, f->row, place(withMark, f->row, f->column, f->label, colour), keptText(*f), colour);
    changedOf(f->row).add(static_cast<std::size_t>(f->column - 1), static_cast<std::size_t>(end - 1));
}

// Brings withMark to the unmarked panel of `number` with the current field
// marked; false where the panel does not fit. `valuesKept`: no value can
// have changed since the last pass.
bool makeWithMark(int number, bool valuesKept) {
    if (!valuesKept) rowsToCopy |= makeUnmarked(number);
    if (!rowFits[0] || !rowFits[1]) return false;
    const unsigned rows = rowsToCopy;
    rowsToCopy = 0;
    for (int row : panelRows) {
        if (!(rows & rowBit(row))) continue;
        const auto r = static_cast<std::size_t>(row - panelRows[0]);
        withMark.rows[r] = unmarked.rows[r];
        changed[r].add(0, platform::textColumns);
    }
    const Field* mark = fieldAt(model::editor.editTable, number, model::editor.fieldIndex);
    const Field* old = markedField;
    const bool oldStands = old && !(rows & rowBit(old->row));
    if (mark != old || (mark && (rows & rowBit(mark->row)))) {
        // The old mark's cells back to the unmarked panel's, where they were not made again.
        if (oldStands && old != mark) {
            const std::size_t from = static_cast<std::size_t>(old->column - 1);
            const std::size_t n = old->label.size() + keptText(*old).size();
            std::memcpy(cellAt(withMark, old->row, old->column), cellAt(unmarked, old->row, old->column), n * sizeof(platform::CellText));
            changedOf(old->row).add(from, from + n);
        }
        placeMark(mark);
    }
    withMark.endRow = mark ? mark->row + 1 : unmarked.endRow;
    return true;
}

bool panelDrawnOver() {
    for (int row : panelRows)
        if (platform::page.drawnOver[static_cast<std::size_t>(row - 1)]) return true;
    return false;
}

}  // namespace

void forgetPanel() { shownKnown = false; }

void drawObject(model::Table t, int number, std::optional<float> colour) {
    render::drawShape(t, number, colour);
    // The panel's rows are known when a pass ends: a drawing that leaves them
    // so reached none of their cells.
    if (panelDrawnOver())
        reached |= render::columnsReached(t, number, (panelRows[0] - 1) * platform::cellSize, panelRows[1] * platform::cellSize - 1);
}

Pass refreshEditor(const std::string& key) {
    if (count() == 0) return Pass::endEditor;
    const int n = selectedSlot();
    model::editor.fieldCount = fieldCountOf(model::editor.editTable, n);
    if (model::editor.fieldIndex > model::editor.fieldCount) model::editor.fieldIndex = model::editor.fieldCount;
    const bool first = model::editor.panelShown == 0;
    if (first) shownKnown = false;
    const bool redraw = !key.empty() || first;
    // A field move draws nothing and changes no value: the shapes stand as
    // the last pass drew them.
    const bool fieldMove = !first && (key == platform::key::left || key == platform::key::right);
    if (redraw) {
        model::editor.panelShown = 1;
        if (!fieldMove || !shownKnown) {
            drawObject(model::editor.editTable, model::slotOf(model::editor.prevSel));
            drawObject(model::editor.editTable, n, markColour);
        }
    }
    const bool fits = makeWithMark(n, fieldMove && shownKnown);
    if (redraw && fits && shownKnown) {
        for (std::size_t i = 0; i < 2; ++i) platform::showCells(panelRows[i], withMark.rows[i], reached, changed[i].from, changed[i].to);
        platform::locate(withMark.endRow, 1);
        platform::setTextColor(textColour);
    } else {
        // Entries overlap: blank runs wipe the places that the entries after
        // them fill again, and the field mark rewrites one entry.
        const platform::TextHold hold;
        if (redraw) writePanel(n);
        markField(n);
    }
    shownKnown = redraw && fits;
    reached.reset();
    changed = {};
    return Pass::goOn;
}

void closeEditor() {
    shownKnown = false;
    render::drawShape(model::Table::points, model::slotOf(model::editor.selPoint));
    render::drawShape(model::Table::boxes, model::slotOf(model::editor.selBox));
    for (int row : panelRows) {
        platform::locate(row, 1);
        platform::printSpaces(panelWidth);
        platform::printText("", false);
    }
}

}  // namespace propedit
