/*
 * Selection and count come back as references into the current table's values, so assigning
 * through them changes the editor.
 */
#include "propedit/editor_state.h"

namespace propedit {

using model::editor;
using model::level;

float& selection() { return editor.editTable == model::Table::boxes ? editor.selBox : editor.selPoint; }

float& count() { return editor.editTable == model::Table::boxes ? level.boxCount : level.pointCount; }

int selectedSlot() { return model::slotOf(selection()); }

}  // namespace propedit
