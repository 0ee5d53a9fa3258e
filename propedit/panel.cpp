#include "propedit/panel.h"

#include <string>

#include "model/model.h"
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

}  // namespace

Pass refreshEditor(const std::string& key) {
    if (count() == 0) return Pass::endEditor;
    const int n = selectedSlot();
    model::editor.fieldCount = fieldCountOf(model::editor.editTable, n);
    if (model::editor.fieldIndex > model::editor.fieldCount) model::editor.fieldIndex = model::editor.fieldCount;
    const bool redraw = !key.empty() || model::editor.panelShown == 0;
    if (redraw) {
        model::editor.panelShown = 1;
        render::drawShape(model::editor.editTable, model::slotOf(model::editor.prevSel));
        render::drawShape(model::editor.editTable, n, markColour);
    }
    // Entries overlap: blank runs wipe the places that the entries after
    // them fill again, and the field mark rewrites one entry.
    const platform::TextHold hold;
    if (redraw) writePanel(n);
    markField(n);
    return Pass::goOn;
}

void closeEditor() {
    render::drawShape(model::Table::points, model::slotOf(model::editor.selPoint));
    render::drawShape(model::Table::boxes, model::slotOf(model::editor.selBox));
    for (int row : panelRows) {
        platform::locate(row, 1);
        platform::printSpaces(panelWidth);
        platform::printText("", false);
    }
}

}  // namespace propedit
