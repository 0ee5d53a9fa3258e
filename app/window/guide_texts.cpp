#include "app/window/guide_texts.h"

#include <cmath>
#include <string_view>

#include "core/activity.h"
#include "levelfile/level_records.h"
#include "model/model.h"
#include "platform/failure.h"
#include "propedit/editor_state.h"
#include "propedit/fields.h"
#include "render/shapes.h"

namespace window {

namespace {

std::string wholeOf(float v) {
    if (!(std::fabs(v) < 1e9f)) return "?";
    return std::to_string(static_cast<long>(std::lround(v)));
}

// A label as the panel writes it, without its blanks and colon.
std::string fieldName(std::string_view label) {
    std::string name(label);
    name.erase(0, name.find_first_not_of(' '));
    while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
    return name;
}

bool boxTable() { return model::editor.editTable == model::Table::boxes; }

// How many items the object's record has in a level file, by its kind as a save writes it.
int savedItems(int slot) {
    int items = 0;
    auto count = [&](const levelfile::Item&, float v) {
        ++items;
        return v;  // stored back unchanged
    };
    if (boxTable())
        levelfile::visitBoxRecord(model::level, slot, count, levelfile::KindRule::printed);
    else
        levelfile::visitPointRecord(model::level, slot, count, levelfile::KindRule::printed);
    return items;
}

}  // namespace

std::string propertyEditorTask() {
    const int slot = propedit::selectedSlot();
    std::string text = std::string(boxTable() ? "box " : "point ") + wholeOf(propedit::selection()) + " of " +
                       wholeOf(propedit::count());
    if (const propedit::Field* f = propedit::fieldAt(model::editor.editTable, slot, model::editor.fieldIndex))
        text += ", field " + fieldName(f->label);
    return text + " (Esc goes back)";
}

std::string levelShown() {
    // An empty level number names the file level.dat.
    auto name = [](const std::string& num) { return num.empty() ? std::string("level.dat") : "level " + num; };
    const core::FileOutcome& last = core::lastFile;
    if (last.task == core::FileTask::open && last.error == platform::err::fileNotFound &&
        last.levelNum == model::editor.levelNum && !core::keptContentOf.empty() && core::keptContentOf != model::editor.levelNum)
        return name(core::keptContentOf) + " (no level" + model::editor.levelNum + ".dat)";
    return name(model::editor.levelNum);
}

std::optional<Notice> stripNotice() {
    if (core::keyTaker == core::KeyTaker::propertyEditor) {
        const int slot = propedit::selectedSlot();
        if (slot < 1 || propedit::count() < 1) return std::nullopt;
        const float kind = model::kindOf(model::editor.editTable, slot);
        if (render::lookOf(model::editor.editTable, kind)) return std::nullopt;
        return Notice{"kind " + wholeOf(kind) + ": drawn by nothing, saved with " + std::to_string(savedItems(slot)) +
                          " items",
                      true};
    }
    // Before the first key it is a warning of the start.
    if (!core::passNotice.empty()) return Notice{core::passNotice, core::passKey.empty()};
    return std::nullopt;
}

}  // namespace window
