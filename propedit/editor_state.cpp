#include "propedit/editor_state.h"

#include "model/model.h"

namespace propedit {

render::Table editTable = render::Table::boxes;
float selBox = 0, selPoint = 0;
float fieldIndex = 0, fieldCount = 0;
float prevSel = 0;
float panelShown = 0;

float& selection() { return editTable == render::Table::boxes ? selBox : selPoint; }

float& count() { return editTable == render::Table::boxes ? model::boxCount : model::pointCount; }

int selectedSlot() { return model::slotOf(selection()); }

}  // namespace propedit
