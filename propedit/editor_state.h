#pragma once
// The property editor's working values: set afresh by each call of the
// editor and dropped when it returns.
#include "render/shapes.h"

namespace propedit {

extern render::Table editTable;
extern float selBox, selPoint;
extern float fieldIndex, fieldCount;  // fieldIndex is 0 while no editor runs
extern float prevSel;  // one value shared by both tables
extern float panelShown;

// The selection and the count of the table being edited.
float& selection();
float& count();
// The table index the selection names (model::slotOf).
int selectedSlot();

}  // namespace propedit
