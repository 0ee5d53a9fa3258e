#include "propedit/panel.h"

#include <cstddef>
#include <optional>
#include <string>

#include "model/model.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "propedit/editor_state.h"
#include "propedit/fields.h"
#include "propedit/keys.h"
#include "propedit/kept_panel.h"

namespace propedit {

namespace {

constexpr float textColour = panelTextColour;
constexpr float markColour = 15;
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

// Known when the last pass left the panel's cells as withMark() has them,
// and every drawing since went through drawObject, which notes in `reached`
// the columns of the panel's rows it may have drawn into. Not known before
// the first pass of an editor.
bool shownKnown = false;
render::Columns reached;

bool panelDrawnOver() {
    for (int row : panelRows)
        if (platform::page.drawnOver[static_cast<std::size_t>(row - 1)]) return true;
    return false;
}

}  // namespace

void forgetPanel() {
    shownKnown = false;
    forgetValues();
}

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
    const KindFields& fields = fieldsOfKind(model::editor.editTable, model::kindOf(model::editor.editTable, n));
    const Reach reach = reachOf(key);
    const float keyIndex = model::editor.fieldIndex;  // the field the key edited, if it edits one
    model::editor.fieldCount = static_cast<float>(fields.count);
    if (model::editor.fieldIndex > model::editor.fieldCount) model::editor.fieldIndex = model::editor.fieldCount;
    const Field* mark = fieldAt(fields, model::editor.fieldIndex);
    const Field* edited = reach != Reach::currentValue ? nullptr : keyIndex == model::editor.fieldIndex ? mark : fieldAt(fields, keyIndex);
    const bool first = model::editor.panelShown == 0;
    if (first) forgetPanel();
    const bool redraw = !key.empty() || first;
    // A field move draws nothing and changes no value: the shapes stand as
    // the last pass drew them.
    const bool fieldMove = !first && reach == Reach::currentField;
    if (redraw) {
        model::editor.panelShown = 1;
        if (!fieldMove || !shownKnown) {
            drawObject(model::editor.editTable, model::slotOf(model::editor.prevSel));
            drawObject(model::editor.editTable, n, markColour);
        }
    }
    makeWithMark(fields, mark, n, fieldMove && shownKnown, edited);
    if (redraw && shownKnown) {
        const PanelCells& cells = withMark();
        for (std::size_t i = 0; i < 2; ++i)
            platform::showCells(panelRows[i], cells.rows[i], reached, changedColumns()[i].from, changedColumns()[i].to);
        platform::locate(cells.endRow, 1);
        platform::setTextColor(textColour);
    } else {
        // Entries overlap: blank runs wipe the places that the entries after
        // them fill again, and the field mark rewrites one entry.
        const platform::TextHold hold;
        if (redraw) writePanel(n);
        markField(n);
    }
    shownKnown = redraw;
    reached.reset();
    changesShown();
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
