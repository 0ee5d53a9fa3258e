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
    const float kind = kindOf(editTable, number);
    for (const Field& f : fieldsOf(editTable))
        if (hasField(f, kind)) writeEntry(f, number);
}

void markField(int number) {
    platform::setTextColor(fieldMarkColour);
    if (const Field* f = fieldAt(editTable, number, fieldIndex)) {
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
    fieldCount = fieldCountOf(editTable, n);
    if (fieldIndex > fieldCount) fieldIndex = fieldCount;
    const bool redraw = !key.empty() || panelShown == 0;
    if (redraw) {
        panelShown = 1;
        render::drawShape(editTable, model::slotOf(prevSel));
        render::drawShape(editTable, n, markColour);
    }
    // Entries overlap: blank runs wipe the places that the entries after
    // them fill again, and the field mark rewrites one entry.
    const platform::TextHold hold;
    if (redraw) writePanel(n);
    markField(n);
    return Pass::goOn;
}

void closeEditor() {
    render::drawShape(render::Table::points, model::slotOf(selPoint));
    render::drawShape(render::Table::boxes, model::slotOf(selBox));
    for (int row : panelRows) {
        platform::locate(row, 1);
        platform::printSpaces(panelWidth);
        platform::printText("", false);
    }
}

}  // namespace propedit
