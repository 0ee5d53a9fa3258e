#include "propedit/kept_panel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "model/model.h"
#include "platform/number_text.h"

namespace propedit {

namespace {

constexpr int textColour = panelTextColour;
constexpr std::size_t columns = platform::cellColumns;

platform::CellText* cellsOf(std::string_view t, int colour, platform::CellText* to) {
    for (char code : t) *to++ = platform::cellOf(code, colour);
    return to;
}

// n cells from `from` to `to`, in pieces of 8 or 4 cells, the last one
// overlapping the one before where n is not a multiple. Inlined: most
// copies are short, and a call costs as much as one.
[[gnu::always_inline]] inline void copyCells(platform::CellText* to, const platform::CellText* from, std::size_t n) {
    auto piece = [&](std::size_t at, auto bytes) {
        std::memcpy(&bytes, from + at, sizeof bytes);
        std::memcpy(to + at, &bytes, sizeof bytes);
    };
    struct Eight {
        std::uint64_t a, b;
    };
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8) piece(at, Eight{});
        piece(n - 8, Eight{});
    } else if (n >= 4) {
        piece(0, std::uint64_t{});
        piece(n - 4, std::uint64_t{});
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// One entry as the whole write leaves it: label, the value's print form and
// the blanks after it, in the panel's colour, and its label and print form
// as the field mark shows them; made again only when the value changes.
struct Entry {
    bool known = false;
    std::uint32_t bits = 0;
    platform::PrintBuffer text;
    std::size_t textSize = 0;
    std::array<platform::CellText, maxEntryCells> cells, marked;
    std::size_t size = 0, markedSize = 0;
};

// The panel without the field mark for one set of fields; each set keeps
// its own, so that going back to a kind remakes only the entries whose
// values differ.
struct Panel {
    const KindFields* fields = nullptr;
    const Field* table = nullptr;  // the entries are by the field's place in it
    std::array<Entry, maxFields> entries;
    PanelCells cells;
    Entry& entryOf(const Field& f) { return entries[static_cast<std::size_t>(&f - table)]; }
};
std::array<Panel, maxLayouts> panels;

// What the last call compared: the panel and its object, while every value
// but the next key's edited one stands.
Panel* lastPanel = nullptr;
int lastNumber = 0;

// The panel with the field mark, taken from `markedFrom`, whose columns
// made again since are `toCopy`. The page differs from it at most in the
// columns `changed` holds, besides those graphics drew into.
PanelCells marked;
const Panel* markedFrom = nullptr;
std::array<ColumnRange, 2> toCopy, changed;
const Field* markedField = nullptr;
std::size_t markedColumn = 0, markedSize = 0;

std::size_t rowOf(int row) { return static_cast<std::size_t>(row - panelRows[0]); }

constexpr ColumnRange wholeRow{0, columns};

// Made, all unknown, at its first use.
Panel& panelOf(const KindFields& fields) {
    Panel& p = panels[fields.layout];
    if (p.fields == &fields) return p;
    const std::span<const Field> table = fieldsOf(model::editor.editTable);
    p.fields = &fields;
    p.table = table.data();
    for (Entry& e : p.entries) e = Entry{};
    // The labels stand: their cells are made once.
    for (std::size_t i = 0; i < fields.count; ++i) {
        const Field& f = *fields.inOrder[i];
        Entry& e = p.entryOf(f);
        cellsOf(f.label, textColour, e.cells.data());
        cellsOf(f.label, fieldMarkColour, e.marked.data());
    }
    for (auto& row : p.cells.rows) row.fill(platform::unknownCell);
    p.cells.endRow = fields.inOrder[fields.count - 1]->row + 1;
    return p;
}

void makeEntry(Entry& e, const Field& f, float v) {
    e.known = true;
    e.bits = std::bit_cast<std::uint32_t>(v);
    const std::string_view t = platform::printFormIn(e.text, v);
    e.textSize = t.size();
    platform::CellText* end = cellsOf(t, textColour, e.cells.data() + f.label.size());
    e.size = static_cast<std::size_t>(std::fill_n(end, f.blankRun, platform::blankCell) - e.cells.data());
    e.markedSize = static_cast<std::size_t>(cellsOf(t, fieldMarkColour, e.marked.data() + f.label.size()) - e.marked.data());
}

// Columns `window` of row `row` of p made again from its entries, in panel
// order.
void makeRow(Panel& p, int row, ColumnRange window) {
    std::array<platform::CellText, columns>& cells = p.cells.rows[rowOf(row)];
    static const auto unknownRow = [] {
        std::array<platform::CellText, columns> u;
        u.fill(platform::unknownCell);
        return u;
    }();
    copyCells(&cells[window.from], unknownRow.data(), window.to - window.from);
    for (std::size_t i = 0; i < p.fields->count; ++i) {
        const Field& f = *p.fields->inOrder[i];
        if (f.row != row) continue;
        const Entry& e = p.entryOf(f);
        const auto from = static_cast<std::size_t>(f.column - 1);
        const std::size_t a = std::max(from, window.from), b = std::min(from + e.size, window.to);
        if (a < b) copyCells(&cells[a], &e.cells[a - from], b - a);
    }
}

// Brings p to the values of `number`, comparing only `edited` where it is
// given; gives of each row the columns made again.
std::array<ColumnRange, 2> bringUp(Panel& p, int number, const Field* edited) {
    std::array<ColumnRange, 2> made;
    auto compare = [&](const Field& f) {
        const float v = f.value.read(number);
        Entry& e = p.entryOf(f);
        if (e.known && e.bits == std::bit_cast<std::uint32_t>(v)) return;
        const std::size_t before = e.size;
        makeEntry(e, f, v);
        const auto from = static_cast<std::size_t>(f.column - 1);
        made[rowOf(f.row)].add(from, from + std::max(before, e.size));
    };
    if (edited) {
        compare(*edited);
    } else {
        for (std::size_t i = 0; i < p.fields->count; ++i) compare(*p.fields->inOrder[i]);
    }
    for (int row : panelRows)
        if (made[rowOf(row)].from < made[rowOf(row)].to) makeRow(p, row, made[rowOf(row)]);
    return made;
}

void placeMark(Panel& p, const Field* f) {
    markedField = f;
    if (!f) return;
    const Entry& e = p.entryOf(*f);
    markedColumn = static_cast<std::size_t>(f->column - 1);
    markedSize = e.markedSize;
    copyCells(&marked.rows[rowOf(f->row)][markedColumn], e.marked.data(), markedSize);
    changed[rowOf(f->row)].add(markedColumn, markedColumn + markedSize);
}

}  // namespace

void makeWithMark(const KindFields& fields, const Field* mark, int number, bool valuesKept, const Field* edited) {
    Panel& p = panelOf(fields);
    const bool same = lastPanel == &p && lastNumber == number;
    if (!valuesKept || !same) {
        const std::array<ColumnRange, 2> made = bringUp(p, number, same ? edited : nullptr);
        for (std::size_t r = 0; r < 2; ++r) toCopy[r].add(made[r].from, made[r].to);
    }
    lastPanel = &p;
    lastNumber = number;
    const bool whole = markedFrom != &p;
    if (whole) {
        markedFrom = &p;
        toCopy = {wholeRow, wholeRow};
    }
    bool copied = false;
    for (std::size_t r = 0; r < 2; ++r) {
        const ColumnRange& c = toCopy[r];
        if (c.from >= c.to) continue;
        copied = true;
        copyCells(&marked.rows[r][c.from], &p.cells.rows[r][c.from], c.to - c.from);
        changed[r].add(c.from, c.to);
    }
    const ColumnRange& copiedOld = toCopy[markedField ? rowOf(markedField->row) : 0];
    const bool oldCopied = markedField && copiedOld.from <= markedColumn && markedColumn + markedSize <= copiedOld.to;
    toCopy = {};
    if (mark != markedField || copied) {
        // The old mark's cells back to the unmarked panel's, unless copied
        // already; the new mark over them.
        if (markedField && !oldCopied) {
            const std::size_t r = rowOf(markedField->row);
            copyCells(&marked.rows[r][markedColumn], &p.cells.rows[r][markedColumn], markedSize);
            changed[r].add(markedColumn, markedColumn + markedSize);
        }
        placeMark(p, mark);
    }
    marked.endRow = mark ? mark->row + 1 : p.cells.endRow;
}

const PanelCells& withMark() { return marked; }
const std::array<ColumnRange, 2>& changedColumns() { return changed; }
void changesShown() { changed = {}; }

void forgetValues() { lastPanel = nullptr; }

std::string_view printFormIn(platform::PrintBuffer& buf, const Field& f, float v) {
    if (lastPanel && lastPanel->table == fieldsOf(model::editor.editTable).data()) {
        const Entry& e = lastPanel->entryOf(f);
        if (e.known && e.bits == std::bit_cast<std::uint32_t>(v)) {
            buf = e.text;
            return {buf.data(), e.textSize};
        }
    }
    return platform::printFormIn(buf, v);
}

}  // namespace propedit
