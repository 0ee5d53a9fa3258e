#include "propedit/value_entry.h"

#include "platform/number_text.h"
#include "platform/failure.h"
#include "propedit/editor_state.h"
#include "propedit/fields.h"
#include "propedit/panel.h"

namespace propedit {

namespace {

using Edit = std::string (*)(const std::string& text, const std::string& key);

void changeValue(const std::string& key, Edit edit) {
    const int n = selectedSlot();
    drawObject(model::editor.editTable, n, 0.0f);
    const Field* field = fieldAt(model::editor.editTable, n, model::editor.fieldIndex);
    if (!field) return;
    const std::string text = edit(platform::formatNumber(field->value.read(n)), key);
    try {
        field->value.write(n, platform::storeSingle(platform::parseNumber(text)));
    } catch (const platform::Failure& f) {
        // A digit appended to an exponent overflows: the field keeps its value.
        if (f.number != platform::err::overflow) throw;
    }
}

}  // namespace

void appendDigit(const std::string& key) {
    changeValue(key, [](const std::string& text, const std::string& digit) { return text + digit; });
}

void dropLastCharacter(const std::string& key) {
    // formatNumber never gives fewer than two characters.
    changeValue(key, [](const std::string& text, const std::string&) { return text.substr(0, text.size() - 1); });
}

}  // namespace propedit
