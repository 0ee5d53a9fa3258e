#pragma once
// The marking of the selected object and the two-line panel on text rows
// 57 and 58.
#include <string>

namespace propedit {

enum class Pass { goOn, endEditor };

// Ends every pass: adjusts the field index, redraws marking and panel after
// a key (and on the first pass), marks the current field. Ends the editor
// when the current table is empty.
Pass refreshEditor(const std::string& key);

// What the panel shows is no longer known: the next pass draws the marking
// and writes the panel whole, as a first pass does.
void forgetPanel();

// Gives both selected objects their normal drawing back and blanks the panel.
void closeEditor();

}  // namespace propedit
