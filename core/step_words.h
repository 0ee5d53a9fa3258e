#pragma once
// A step of the undo history in a few words, for the notice that Undo and
// Redo leave ("box 12 placed").
#include <string>
#include <vector>

#include "core/editor_settings.h"
#include "core/state_diff.h"

namespace core {

// `key` is the main-loop key of the step; the settings are those before and
// after it, the changes those it made to the two tables.
std::string stepWords(const std::string& key, const EditorSettings& before, const EditorSettings& after,
                      const std::vector<ValueChange>& boxChanges, const std::vector<ValueChange>& pointChanges);

}  // namespace core
