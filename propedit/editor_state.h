#pragma once
// The property editor's view of its working values (model::editor).
#include "model/model.h"

namespace propedit {

// The selection and the count of the table being edited.
inline float& selection() {
    return model::editor.editTable == model::Table::boxes ? model::editor.selBox : model::editor.selPoint;
}
inline float& count() { return model::editor.editTable == model::Table::boxes ? model::level.boxCount : model::level.pointCount; }
// The table index the selection names (model::slotOf).
inline int selectedSlot() { return model::slotOf(selection()); }

}  // namespace propedit
