#include "propedit/edit_properties.h"

#include "model/model.h"
#include "platform/keyboard.h"
#include "propedit/editor_state.h"
#include "propedit/fields.h"
#include "propedit/keys.h"
#include "propedit/panel.h"

namespace propedit {

namespace {

void startValues() {
    model::editor.selBox = model::level.boxCount;
    model::editor.selPoint = model::level.pointCount;
    model::editor.editTable = model::level.boxCount == 0 ? model::Table::points : model::Table::boxes;
    model::editor.fieldIndex = 1;
    model::editor.fieldCount = fieldCountOf(model::editor.editTable, selectedSlot());
    model::editor.prevSel = 0;
    model::editor.panelShown = 0;
}

}  // namespace

void editProperties() {
    startValues();
    // However the editor ends, a failure included, it leaves no field current.
    struct Dropped {
        ~Dropped() { model::editor.fieldIndex = 0; }
    } dropped;
    // The first pass runs before any key, as a polling loop's would; a pass
    // without a key would only repeat the field mark, so later passes wait.
    for (bool first = true;; first = false) {
        const std::string key = first ? std::string() : platform::readKey();
        handleKey(key);
        if (refreshEditor(key) == Pass::endEditor) break;
        if (endsEditor(key)) break;
    }
    closeEditor();
}

}  // namespace propedit
