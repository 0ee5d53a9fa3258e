/*
 * Turns a key into a change of selection, field, table or value. The bindings are spread once into
 * an array indexed by the key's characters, so a lookup needs no search; handleKey runs the action
 * found there, and reachOf looks up the same action to tell how much the key can have altered.
 */
#include "propedit/keys.h"

#include <array>
#include <cstddef>
#include <stdexcept>

#include "platform/keyboard.h"
#include "propedit/delete_object.h"
#include "propedit/editor_state.h"
#include "propedit/value_entry.h"

namespace propedit {

namespace {

namespace key = platform::key;

void lowerSelection(const std::string&) {
    model::editor.prevSel = selection();
    selection() = selection() - 1;
    // Wraps downward: with 4 objects, 1 becomes 0 and then 4.
    if (selection() <= 0) selection() = count();
}

void raiseSelection(const std::string&) {
    model::editor.prevSel = selection();
    selection() = selection() + 1;
    if (selection() > count()) selection() = 1;
}

void previousField(const std::string&) {
    model::editor.fieldIndex = model::editor.fieldIndex - 1;
    // Relies on fieldCount as last set for the current object; nothing here recomputes it.
    if (model::editor.fieldIndex <= 0) model::editor.fieldIndex = model::editor.fieldCount;
}

void nextField(const std::string&) {
    model::editor.fieldIndex = model::editor.fieldIndex + 1;
    if (model::editor.fieldIndex > model::editor.fieldCount) model::editor.fieldIndex = 1;
}

// Each table keeps its own selection, so switching back finds the earlier one; fieldIndex and
// fieldCount are left as they were.
void switchTables(const std::string&) {
    model::editor.editTable = model::editor.editTable == model::Table::boxes ? model::Table::points : model::Table::boxes;
}

struct Binding {
    std::string key;
    void (*action)(const std::string& key);
};

// Compared in this order, exactly; the first equal key acts.
const std::array<Binding, 17> bindings{{
    {key::pgDn, lowerSelection},
    {key::pgUp, raiseSelection},
    {key::left, previousField},
    {key::right, nextField},
    {"o", switchTables},
    {key::del, deleteSelected},
    {key::backspace, dropLastCharacter},
    {"1", appendDigit},
    {"2", appendDigit},
    {"3", appendDigit},
    {"4", appendDigit},
    {"5", appendDigit},
    {"6", appendDigit},
    {"7", appendDigit},
    {"8", appendDigit},
    {"9", appendDigit},
    {"0", appendDigit},
}};

// Every key of the table is one character, or NUL and one: found by its
// characters, the first binding of a key acting.
constexpr std::size_t placeCount = 512;

// A plain "o" lands at 111, NUL and "o" at 367; the empty key and longer ones get placeCount,
// which is no index.
std::size_t placeOf(const std::string& key) {
    if (key.size() == 1) return static_cast<unsigned char>(key[0]);
    if (key.size() == 2 && key[0] == '\0') return 256 + static_cast<unsigned char>(key[1]);
    return placeCount;
}

// Must stay below bindings, since objects of one file are initialised from top to bottom.
const std::array<void (*)(const std::string&), placeCount> actions = [] {
    std::array<void (*)(const std::string&), placeCount> a{};
    for (const Binding& b : bindings) {
        const std::size_t at = placeOf(b.key);
        if (at == placeCount) throw std::logic_error("a property-editor key of another form");
        if (!a[at]) a[at] = b.action;
    }
    return a;
}();

}  // namespace

void handleKey(const std::string& key) {
    const std::size_t at = placeOf(key);
    if (at < placeCount && actions[at]) actions[at](key);
}

bool endsEditor(const std::string& key) {
    static const std::size_t escape = placeOf(key::escape);
    return placeOf(key) == escape;
}

// A key with no action, such as an unbound letter or the empty key of the first pass, also answers
// anything, the widest reach.
Reach reachOf(const std::string& key) {
    const std::size_t at = placeOf(key);
    if (at == placeCount) return Reach::anything;
    if (actions[at] == previousField || actions[at] == nextField) return Reach::currentField;
    if (actions[at] == appendDigit || actions[at] == dropLastCharacter) return Reach::currentValue;
    return Reach::anything;
}

}  // namespace propedit
