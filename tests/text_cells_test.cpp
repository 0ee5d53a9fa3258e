// Text that the editor writes again unchanged is not drawn again; whatever
// changed the page's pixels in between must not leave the old picture.
#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

// Undo puts back the pixels of the status line as they stood before the
// undone point; the next point brings back the count it had shown.
TEST(TextCells, StatusLineAfterUndoShowsTheCount) {
    vt::Sandbox box;
    const vt::Run run = vt::runHeadless(box, "\"0\" \"0\" Undo \"0\"");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.at(1, 68, 8), "L 0 I 2 ");
}

}  // namespace
