#include "propedit/panel.h"

#include <array>
#include <optional>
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
    std::array<platform::CellText, 2 * platform::textColumns> cells;
    int endRow;
};

// What the panel last showed, kept beside the page so that a key repaints
// only the cells it changes; not known before the first pass of an editor.
PanelCells shown;
bool shownKnown = false;

void place(PanelCells& p, const Field& f, std::string_view t, int colour) {
    platform::CellText* cell = &p.cells[static_cast<std::size_t>((f.row - panelRows[0]) * platform::textColumns + f.column - 1)];
    for (char code : t) {
        const auto c = static_cast<platform::CellText>(static_cast<unsigned char>(code));
        *cell++ = static_cast<platform::CellText>(code == ' ' ? c : c | colour << 8);  // a blank has no colour
    }
    p.endRow = f.row + 1;
}

// None when an entry would reach past the row's end, where writes wrap.
std::optional<PanelCells> panelCells(int number) {
    PanelCells p;
    p.cells.fill(platform::unknownCell);
    const float kind = kindOf(model::editor.editTable, number);
    const Field* marked = fieldAt(model::editor.editTable, number, model::editor.fieldIndex);
    std::string_view markedText;
    platform::PrintBuffer markedBuf;
    for (const Field& f : fieldsOf(model::editor.editTable)) {
        if (!hasField(f, kind)) continue;
        platform::PrintBuffer buf;
        const std::string_view label = f.label, value = platform::printFormIn(buf, f.value.read(number));
        if (f.column - 1 + label.size() + value.size() + static_cast<std::size_t>(f.blankRun) > platform::textColumns)
            return std::nullopt;
        std::string text(label);
        text.append(value).append(static_cast<std::size_t>(f.blankRun), ' ');
        place(p, f, text, static_cast<int>(textColour));
        if (&f == marked) markedText = platform::printFormIn(markedBuf, f.value.read(number));
    }
    if (marked) place(p, *marked, std::string(marked->label).append(markedText), static_cast<int>(fieldMarkColour));
    return p;
}

// Writes the cells of `now` that differ from what is shown, a run of like
// colour at a time.
void writeChanges(const PanelCells& now) {
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t col = 0; col < platform::textColumns;) {
            const std::size_t at = row * platform::textColumns + col;
            if (now.cells[at] == platform::unknownCell || now.cells[at] == shown.cells[at]) {
                ++col;
                continue;
            }
            const int colour = now.cells[at] >> 8;
            std::string run;
            for (; col < platform::textColumns; ++col) {
                const platform::CellText c = now.cells[row * platform::textColumns + col];
                if (c == platform::unknownCell || c == shown.cells[row * platform::textColumns + col] ||
                    ((c >> 8) != colour && (c >> 8) != 0))
                    break;
                run += static_cast<char>(c & 0xFF);
            }
            platform::locate(panelRows[row], static_cast<int>(at % platform::textColumns) + 1);
            platform::setTextColor(static_cast<float>(colour));
            platform::printText(run, false);
        }
    }
}

bool panelDrawnOver() {
    for (int row : panelRows)
        if (platform::page.drawnOver[static_cast<std::size_t>(row - 1)]) return true;
    return false;
}

}  // namespace

void forgetPanel() { shownKnown = false; }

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
            render::drawShape(model::editor.editTable, model::slotOf(model::editor.prevSel));
            render::drawShape(model::editor.editTable, n, markColour);
        }
    }
    const std::optional<PanelCells> now = panelCells(n);
    if (redraw && now && shownKnown && !panelDrawnOver()) {
        writeChanges(*now);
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
    if (shownKnown) shown = *now;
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
