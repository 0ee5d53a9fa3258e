#include "propedit/panel.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
    const float kind = kindOf(model::editor.editTable, number);
    for (const Field& f : fieldsOf(model::editor.editTable))
        if (hasField(f, kind)) writeEntry(f, number);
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

// Known when the last pass left the panel's cells as they stand, and every
// drawing since went through drawObject, which notes in `reached` the
// columns of the panel's rows it may have drawn into. Not known before the
// first pass of an editor.
bool shownKnown = false;
render::Columns reached;

// Puts text t at (row, col) on, in colour; gives the column after it.
int place(PanelCells& p, int row, int col, std::string_view t, int colour) {
    platform::CellText* cell = &p.rows[static_cast<std::size_t>(row - panelRows[0])][static_cast<std::size_t>(col - 1)];
    const auto coloured = static_cast<platform::CellText>(colour << 8);
    for (char code : t) {
        const auto c = static_cast<platform::CellText>(static_cast<unsigned char>(code));
        *cell++ = code == ' ' ? c : static_cast<platform::CellText>(c | coloured);  // a blank has no colour
    }
    return col + static_cast<int>(t.size());
}

// Four at a time: the runs are long, and a row's end is never passed.
void placeBlanks(PanelCells& p, int row, int col, int n) {
    platform::CellText* cell = &p.rows[static_cast<std::size_t>(row - panelRows[0])][static_cast<std::size_t>(col - 1)];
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
    std::string_view text() const { return {buf.data(), size}; }
};
std::array<KeptText, 16> keptTexts;

// The panel without the field mark, made again only when a value it shows
// changes (the kind and the table decide which it shows); none when an
// entry would reach past the row's end, where writes wrap.
std::optional<PanelCells> unmarked;
bool unmarkedMade = false;

void makeUnmarked(int number) {
    const float kind = kindOf(model::editor.editTable, number);
    const std::span<const Field> fields = fieldsOf(model::editor.editTable);
    bool same = unmarkedMade;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        if (!hasField(f, kind)) continue;
        const float v = f.value.read(number);
        const auto bits = std::bit_cast<std::uint32_t>(v);
        KeptText& k = keptTexts[i];
        if (k.field != &f || k.bits != bits) {
            k.field = &f;
            k.bits = bits;
            k.size = platform::printFormIn(k.buf, v).size();
            same = false;
        }
    }
    if (same) return;
    unmarkedMade = true;
    unmarked.emplace();
    PanelCells& p = *unmarked;
    for (auto& row : p.rows) row.fill(platform::unknownCell);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        if (!hasField(f, kind)) continue;
        const std::string_view label = f.label, value = keptTexts[i].text();
        if (f.column - 1 + label.size() + value.size() + static_cast<std::size_t>(f.blankRun) > platform::textColumns) {
            unmarked.reset();
            return;
        }
        const int colour = static_cast<int>(textColour);
        placeBlanks(p, f.row, place(p, f.row, place(p, f.row, f.column, label, colour), value, colour), f.blankRun);
        p.endRow = f.row + 1;
    }
}

// The panel's cells with the field mark; none where writes would wrap.
std::optional<PanelCells> panelCells(int number) {
    makeUnmarked(number);
    std::optional<PanelCells> p = unmarked;
    const std::span<const Field> fields = fieldsOf(model::editor.editTable);
    const Field* marked = fieldAt(model::editor.editTable, number, model::editor.fieldIndex);
    if (p && marked) {
        const int colour = static_cast<int>(fieldMarkColour);
        const std::string_view value = keptTexts[static_cast<std::size_t>(marked - fields.data())].text();
        place(*p, marked->row, place(*p, marked->row, marked->column, marked->label, colour), value, colour);
        p->endRow = marked->row + 1;
    }
    return p;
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
    const std::optional<PanelCells> now = panelCells(n);
    if (redraw && now && shownKnown) {
        for (std::size_t i = 0; i < 2; ++i) platform::showCells(panelRows[i], now->rows[i], reached);
        platform::locate(now->endRow, 1);
        platform::setTextColor(textColour);
    } else {
        // Entries overlap: blank runs wipe the places that the entries after
        // them fill again, and the field mark rewrites one entry.
        const platform::TextHold hold;
        if (redraw) writePanel(n);
        markField(n);
    }
    shownKnown = redraw && now.has_value();
    reached.reset();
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
