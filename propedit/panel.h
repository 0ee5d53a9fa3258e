#pragma once
// The marking of the selected object and the two-line panel on text rows
// 57 and 58.
#include <optional>
#include <string>

#include "model/model.h"

namespace propedit {

enum class Pass { goOn, endEditor };

// Ends every pass: adjusts the field index, redraws marking and panel after
// a key (and on the first pass), marks the current field. Ends the editor
// when the current table is empty.
Pass refreshEditor(const std::string& key);

// What the panel shows is no longer known: the next pass draws the marking
// and writes the panel whole, as a first pass does.
void forgetPanel();

// Draws object `number` of table t as render::drawShape does. Between its
// passes the editor draws only through it, so that the next pass knows where
// the panel may have been drawn over.
void drawObject(model::Table t, int number, std::optional<float> colour = std::nullopt);

// Gives both selected objects their normal drawing back and blanks the panel.
void closeEditor();

}  // namespace propedit
