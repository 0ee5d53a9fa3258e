#pragma once
// The property editor's view of its working values (model::editor).
#include "model/model.h"

namespace propedit {

// The selection and the count of the table being edited.
float& selection();
float& count();
// The table index the selection names (model::slotOf).
int selectedSlot();

}  // namespace propedit
