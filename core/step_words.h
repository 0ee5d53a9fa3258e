#pragma once
// A step of the undo history in a few words, for the notice that Undo and
// Redo leave ("box 12 placed").
#include <string>

#include "model/model.h"

namespace core {

// `key` is the main-loop key of the step; the levels are those before and
// after it, the editor the one after it.
std::string stepWords(const std::string& key, const model::Level& before, const model::Level& after,
                      const model::Editor& editorAfter);

}  // namespace core
