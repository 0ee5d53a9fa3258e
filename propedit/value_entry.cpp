#include "propedit/value_entry.h"

#include <string_view>

#include "platform/number_text.h"
#include "platform/failure.h"
#include "propedit/editor_state.h"
#include "propedit/fields.h"
#include "propedit/kept_panel.h"
#include "propedit/panel.h"

namespace propedit {

namespace {

// The first `length` characters of buf are the value's text, formatNumber's,
// with room for one more after them; gives the text the key makes of it.
using Edit = std::string_view (*)(platform::PrintBuffer& buf, std::size_t length, const std::string& key);

void changeValue(const std::string& key, Edit edit) {
    const int n = selectedSlot();
    drawObject(model::editor.editTable, n, 0.0f);
    const Field* field = fieldAt(model::editor.editTable, n, model::editor.fieldIndex);
    if (!field) return;
    // formatNumber's text is the print form without its blank.
    platform::PrintBuffer buf;
    const std::size_t length = printFormIn(buf, *field, field->value.read(n)).size() - 1;
    const std::string_view text = edit(buf, length, key);
    try {
        field->value.write(n, platform::storeSingle(platform::parseNumber(text)));
    } catch (const platform::Failure& f) {
        // A digit appended to an exponent overflows: the field keeps its value.
        if (f.number != platform::err::overflow) throw;
    }
}

}  // namespace

void appendDigit(const std::string& key) {
    changeValue(key, [](platform::PrintBuffer& buf, std::size_t length, const std::string& digit) {
        buf[length] = digit[0];
        return std::string_view(buf.data(), length + 1);
    });
}

void dropLastCharacter(const std::string& key) {
    // formatNumber never gives fewer than two characters.
    changeValue(key, [](platform::PrintBuffer& buf, std::size_t length, const std::string&) {
        return std::string_view(buf.data(), length - 1);
    });
}

}  // namespace propedit
