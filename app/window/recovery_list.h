#pragma once
// vexoedit --recover with several copies of left work: a list over the page,
// before editing starts, of each copy's level, time, program, counts and a
// small picture of its level. Up and Down choose, Enter takes the chosen
// copy up, Delete and Delete again discard it, Esc starts without any.
#include <string>

#include "app/window/frame.h"
#include "core/startup.h"

namespace window {

// The start as chosen from the list, or as it was when there is nothing to
// choose from (one copy or none, an ID given, --plain). Closing the window
// raises platform::InputEnded.
core::Start chooseLeftWork(core::Start start);

bool recoveryListUp();
// What the next press does, for the strip.
std::string recoveryListHint();
void drawRecoveryList(Frame& f);

}  // namespace window
