#include "propedit/delete_object.h"

#include <algorithm>

#include "model/model.h"
#include "propedit/editor_state.h"
#include "propedit/fields.h"
#include "propedit/panel.h"

namespace propedit {

namespace {

int capacityOf(model::Table t) { return t == model::Table::boxes ? model::maxBoxes : model::maxPoints; }

// Object `to` takes the values that the kind of object `from` uses; the
// others stay in its slot.
void moveDown(model::Table t, int from, int to) {
    const float kind = model::kindOf(t, from);
    for (const Field& f : fieldsOf(t))
        if (hasField(f, kind)) f.value.write(to, f.value.read(from));
    // Every box stores a time, though only kind 5 shows it.
    if (t == model::Table::boxes) model::put(model::level.boxes.time, to, model::get(model::level.boxes.time, from));
}

}  // namespace

void deleteSelected(const std::string&) {
    drawObject(model::editor.editTable, selectedSlot(), 0.0f);
    float& n = count();
    const int last = std::min(model::slotOf(n), capacityOf(model::editor.editTable));
    for (int i = selectedSlot(); i >= 0 && i < last; ++i) moveDown(model::editor.editTable, i + 1, i);
    setKind(model::editor.editTable, model::slotOf(n), 0.0f);
    n = n - 1;
    float& sel = selection();
    if (sel > n) sel = n;
}

}  // namespace propedit
