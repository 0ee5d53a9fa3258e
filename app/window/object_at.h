#pragma once
// The object under a point of the page, and its values in words.
#include <optional>
#include <string>

#include "model/model.h"

namespace window {

struct ObjectRef {
    model::Table table;
    int number;
};

// The object drawn last among those whose shape holds page pixel (x, y): a
// box by its rectangle, inside included; a point by its shape and 3 pixels
// around it. Objects of kinds that nothing draws are never there.
std::optional<ObjectRef> objectAt(int x, int y);

// "box 4: kind 3, 100,200 to 140,210, time 3, MX 300 MY 250, speed 100"
std::string describeObject(ObjectRef o);

}  // namespace window
