#pragma once
// While "o" or "s" asks for the level number: what Enter will do with the
// answer typed so far, the level of that number as its file draws it, and
// the level numbers the install directory holds. Files are looked at by a
// thread of its own, so that a key never waits for a disk.
#include <string>

#include "app/window/frame.h"

namespace window {

// Asks for a look at the files of the answer typed now (the first asking
// starts the thread that reads; it wakes the window when it has read) and
// takes in what an earlier look found; once per frame, before the two below.
void lookAtLevelQuestion();

// The strip's words for the answer so far; empty while there is nothing to say yet.
std::string levelQuestionText();

// The thumbnail and the list of levels, over the page away from text row 1.
void drawLevelQuestionPanel(Frame& f);

// The window event that says a look at the files has ended.
unsigned levelQuestionEvent();

}  // namespace window
