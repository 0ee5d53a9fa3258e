// The editor run in this process, so that what a run holds can be looked at:
// a second run starts as the first did, whatever the first left behind, and
// Undo gives back the whole editor state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/startup.h"
#include "model/model.h"
#include "platform/page.h"
#include "tests/queue_keyboard.h"
#include "tests/sandbox_run.h"
#include "tests/test_support.h"

namespace {

struct Ran {
    decltype(platform::page.pixels) pixels;
    model::Editor editor;
    int status;
};

Ran runIn(const vt::Sandbox& box, std::deque<std::string> keys) {
    vt::QueueKeyboard keyboard;
    keyboard.keys = std::move(keys);
    platform::useKeyboard(keyboard);
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(box.dir);
    vt::useStateOf(box);
    const int status = core::runEditor({});
    std::filesystem::current_path(back);
    return {platform::page.pixels, model::editor, status};
}

TEST(Session, ASecondRunInOneProcessStartsAfresh) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 1  0  0 ", " 1  100  50  200  80  0 "}));
    // Filled boxes, a box half placed, a changed colour, a step to undo and
    // unsaved work: all of it a run keeps in its state.
    const std::deque<std::string> keys = {"R", "c", "r", platform::key::right, "+", platform::key::undo, "e"};
    const Ran first = runIn(box, keys);
    const Ran second = runIn(box, keys);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    EXPECT_TRUE(first.pixels == second.pixels);
    EXPECT_EQ(first.editor.fillMode, second.editor.fillMode);
    EXPECT_EQ(first.editor.clickPhase, second.editor.clickPhase);
    EXPECT_EQ(first.editor.drawColor, second.editor.drawColor);
}

// The window's rubber band takes its colour from the tool that started the box.
TEST(Session, UndoBackIntoAPlacementBringsBackTheToolThatStartedIt) {
    vt::Sandbox box;
    namespace key = platform::key;
    const Ran ran = runIn(box, {"r", key::right, "r", "l", key::undo, key::undo});
    ASSERT_EQ(ran.status, 0);
    EXPECT_EQ(ran.editor.clickPhase, 1);
    EXPECT_EQ(ran.editor.boxStartedWith, "r");
}

}  // namespace
