#pragma once
// What the strip says of the property editor and of Undo and Redo.
#include <optional>
#include <string>

namespace window {

// The object being edited and its field ("box 4 of 12, field X1 (Esc goes
// back)"); for the task column while the property editor is up.
std::string propertyEditorTask();

// The level whose content the page shows, for the title: "level 42", or
// "level 999 (no level51.dat)" after an "o" of a level without a file.
std::string levelShown();

// A line that stands in for the last load or save for now: a warning of the
// property editor (a kind nothing draws), or what Undo or Redo did.
struct Notice {
    std::string text;
    bool alert;
};
std::optional<Notice> stripNotice();

}  // namespace window
