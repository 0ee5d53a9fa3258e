// The main loop through the headless runner: cursor, colours, status line and
// the keys n, #, o, s, Enter and Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/test_support.h"

namespace {

// The header's first number is shown in the status line as L and the second as I, so this level
// reads "L 1 I 0". Its box is drawn in colour 9, so the tests count that colour or probe 100,60 on
// the left edge.
const std::string oneBox = vt::levelText({" 1  0  0 ", " 1  100  50  200  80  0 "});

TEST(MainLoop, StatusLineAppearsWithTheFirstKeyOnly) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 3  2  0 ", " 1  100  100  101  101  0 ", " 1  100  100  101  101  0 ", " 1  100  100  101  101  0 ",
                                        " 1  50  50 ", " 2  90  90 "}));
    EXPECT_EQ(vt::runHeadless(box, "").row(1), std::string(80, ' '));
    vt::Run run = vt::runHeadless(box, "\"x\"");
    // Columns 68 to 80 hold the counts and columns 1 to 67 stay blank, so the two checks together
    // cover the whole row: 67 + 13 = 80.
    EXPECT_EQ(run.at(1, 68, 13), "L 3 I 2      ");
    EXPECT_EQ(run.at(1, 1, 67), std::string(67, ' '));
}

TEST(MainLoop, CursorLeavesThePageAndComesBack) {
    vt::Sandbox box;
    // The cursor starts at 320,240 and moves 10 pixels a key: 320 + 32 x 10 = 640, one past the
    // last column, 639.
    vt::Run off = vt::runHeadless(box, "Right*32");
    EXPECT_EQ(off.count(7), 640);  // only the separator line: the cursor is off the page
    vt::Run back = vt::runHeadless(box, "Right*32 Left");
    // The position is kept beyond the edge, not held at it: one step back from 640 gives 630,
    // where a cursor stopped at 630 would land on 620.
    EXPECT_EQ(back.pixel(630, 240), 7);
    // The separator line gives 640 pixels and the cursor is a single one, hence 641.
    EXPECT_EQ(back.count(7), 641);
    vt::Run up = vt::runHeadless(box, "Up*25 Down*25");
    EXPECT_EQ(up.pixel(320, 240), 7);
    EXPECT_EQ(up.count(7), 641);
}

TEST(MainLoop, CursorColourRules) {
    vt::Sandbox box;
    struct Case {
        const char* script;
        int x, y, colour;
    };
    // The drawing colour starts at 7, so seven steps down reach 0 and eight steps up reach 15. In
    // the last two cases the pixel is plotted in 9 (7 + 2), and the later "+" changes just the
    // cursor to 10.
    for (const Case& c : {
             Case{"Enter", 320, 240, 0},         // over its own colour the cursor shows black
             Case{"Enter Right", 320, 240, 7},   // the plotted pixel stays
             Case{"Enter Right", 330, 240, 7},
             Case{"\"-\"*7", 320, 240, 0},       // colour 0 over black: invisible
             Case{"\"+\"*8", 320, 240, 15},
             Case{"\"+\"*9", 320, 240, 0},       // 15 wraps to 0
             Case{"\"-\"*8", 320, 240, 15},      // 0 wraps to 15
             Case{"\"+\"*2 Enter Left \"+\"", 320, 240, 9},
             Case{"\"+\"*2 Enter Left \"+\"", 310, 240, 10},
         }) {
        vt::Run run = vt::runHeadless(box, c.script);
        EXPECT_EQ(run.pixel(c.x, c.y), c.colour) << c.script << " at " << c.x << "," << c.y;
    }
}

TEST(MainLoop, CursorOverALineShowsBlack) {
    vt::Sandbox box;
    // 240 + 19 x 10 = 430, the row of the separator line. That line has the cursor's own colour 7,
    // so the cursor turns black there, and moving on must give the line its pixel back.
    vt::Run run = vt::runHeadless(box, "Down*19 Right");
    EXPECT_EQ(run.pixel(330, 430), 0);
    vt::Run past = vt::runHeadless(box, "Down*19 Right*2");
    EXPECT_EQ(past.pixel(330, 430), 7);
}

TEST(MainLoop, NewLevelClearsAndRedrawNowDrawsNothing) {
    vt::Sandbox box;
    box.writeLevel("999", oneBox);
    // The "#" makes the test meaningful: a box still held in memory would be drawn again and bring
    // colour 9 back.
    vt::Run run = vt::runHeadless(box, "\"n\" \"#\"");
    EXPECT_EQ(run.count(9), 0);
    EXPECT_EQ(run.at(1, 68, 8), "L 0 I 0 ");
    EXPECT_EQ(run.pixel(0, 430), 7);
    // Saving shows what the page can't: the counts in memory are zero as well.
    vt::Run saved = vt::runHeadless(box, "\"n\" \"s\" \"3\" Enter");
    EXPECT_EQ(box.readLevel("3"), vt::levelText({" 0  0  0 "}));
}

TEST(MainLoop, SaveAsksOnRowOneAndBlanks14Columns) {
    vt::Sandbox box;
    box.writeLevel("999", oneBox);
    vt::Run run = vt::runHeadless(box, "\"s\" \"1234\" Enter");
    EXPECT_EQ(run.status, 0);
    // The question "Levelnum:? " takes 11 columns, so 1234 stands in columns 12 to 15. Blanking 14
    // columns leaves the 4 in column 15.
    EXPECT_EQ(run.at(1, 1, 16), std::string(14, ' ') + "4 ");
    EXPECT_EQ(box.readLevel("1234"), oneBox);
    EXPECT_EQ(run.at(1, 68, 8), "L 1 I 0 ");
}

TEST(MainLoop, AMalformedLevelNumberIsAskedAgain) {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, "\"s\" \"1,2\" Enter \"3\" Enter");
    // The message goes to row two and the repeated question to row three. Both are still there
    // after the save, because the blanking covers row one alone.
    EXPECT_EQ(run.at(2, 1, 28), "Korrigieren Sie die Eingabe ");
    EXPECT_EQ(run.at(3, 1, 13), "Levelnum:? 3 ");
    EXPECT_EQ(box.readLevel("3"), vt::levelText({" 0  0  0 "}));
    EXPECT_FALSE(box.exists("levels/level1,2.dat"));
}

TEST(MainLoop, OpenOfAMissingLevelRedrawsTheOldOneWithTheCursorReset) {
    vt::Sandbox box;
    box.writeLevel("999", oneBox);
    // The pixel is plotted at 330 in colour 8 and the cursor goes on to 340, so position, colour
    // and page all differ from the start before the open fails.
    vt::Run run = vt::runHeadless(box, "\"+\" Right Enter Right \"o\" \"5\" Enter");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.pixel(330, 240), 0);  // the plotted pixel went with the cleared page
    EXPECT_EQ(run.pixel(320, 240), 7);  // cursor back, colour 7
    EXPECT_EQ(run.pixel(100, 60), 9);   // the unchanged level
    // The page was cleared and no key has followed, so the status line is not back yet.
    EXPECT_EQ(run.row(1), std::string(80, ' '));
    // Saving after the failed open shows that the old level is still whole in memory, not just on
    // the page.
    vt::Run saved = vt::runHeadless(box, "\"o\" \"5\" Enter \"s\" Enter");  // an empty answer saves level.dat
    EXPECT_EQ(box.readFile("levels/level.dat"), oneBox);
}

TEST(MainLoop, OpenLoadsTheLevelAndAnEmptyAnswerNamesLevelDat) {
    vt::Sandbox box;
    box.writeLevel("999", oneBox);
    box.writeLevel("", vt::levelText({" 0  1  0 ", " 1  50  60 "}));
    box.writeLevel("7", vt::levelText({" 0  1  0 ", " 2  70  80 "}));
    // Down is pressed after the load so that the status line appears with the new counts. The
    // missing colour 9 shows that the box of level 999 is gone.
    vt::Run run = vt::runHeadless(box, "Up \"o\" Enter Down");
    EXPECT_EQ(run.pixel(53, 60), 14);
    EXPECT_EQ(run.count(9), 0);
    EXPECT_EQ(run.at(1, 68, 8), "L 0 I 1 ");
    vt::Run seven = vt::runHeadless(box, "\"o\" \"7\" Enter");
    EXPECT_EQ(seven.pixel(74, 80), 7);
    EXPECT_EQ(seven.pixel(320, 240), 7);
}

TEST(MainLoop, KeysWithoutActionOnlyShowStatusAndCursor) {
    vt::Sandbox box;
    box.writeLevel("999", oneBox);
    vt::Run idle = vt::runHeadless(box, "");
    for (const char* script : {"Delete", "\"K\"", "\"E\"", "Home F5", "\"x\" \"x\" \"x\""}) {
        vt::Run run = vt::runHeadless(box, script);
        EXPECT_EQ(run.at(1, 68, 8), "L 1 I 0 ") << script;
        // Row one differs, since the idle run had no key and so no status line. The comparison
        // therefore starts below it, at y 8.
        for (int y = 8; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(run.pixel(x, y), idle.pixel(x, y)) << script << " at " << x << "," << y;
    }
}

TEST(MainLoop, EscapeEndsAtOnceWithoutSaving) {
    vt::Sandbox box;
    // The keys after Esc would save level 1 if the loop read on, so the missing file shows that it
    // stopped there.
    vt::Run run = vt::runHeadless(box, "Esc \"s\" \"1\" Enter");
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(box.exists("levels/level1.dat"));
    EXPECT_EQ(run.row(1), std::string(80, ' '));
}

TEST(MainLoop, EscapeCancelsTheLevelQuestionAsIfTheKeyHadNoAction) {
    vt::Sandbox box;
    box.writeLevel("999", oneBox);
    box.writeLevel("5", vt::levelText({" 0  0  0 "}));
    // Moves the cursor, changes the colour and plots, so that a cancelled question has a state to
    // restore that differs from the start.
    const std::string before = "Right*2 \"r\" Down \"+\" Enter ";
    vt::Run noAction = vt::runHeadless(box, before + "\"x\"");
    // Cancels a typed name, the name of an existing level, a question asked for the second time
    // and one with nothing typed.
    for (const char* question : {"\"s\" \"12\" Esc", "\"o\" \"5\" Esc", "\"s\" \"1,2\" Enter \"3\" Esc", "\"o\" Esc"}) {
        vt::Run run = vt::runHeadless(box, before + question);
        EXPECT_EQ(run.status, 0) << question;
        EXPECT_EQ(run.pixels, noAction.pixels) << question;
        EXPECT_EQ(run.text, noAction.text) << question;
    }
    // Levels 999 and 5 are the two files. A cancelled save that still wrote its file would make a
    // third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.levels), {}), 2);
    // The question is gone, so Escape quits again.
    vt::Run quit = vt::runHeadless(box, before + "\"s\" Esc Esc \"s\" \"1\" Enter");
    EXPECT_FALSE(box.exists("levels/level1.dat"));
}

// Questions cancelled at random points of random sessions: typed lines that
// run past the row's end and are rubbed out again, answers that ask again
// (the page scrolls after enough of them). Each leaves the page as a key
// without action does.
TEST(MainLoop, CancelledQuestionsLeaveThePageAsAKeyWithoutAction) {
    // The fixed seed gives the same sessions in each run, so a failure can be repeated.
    std::mt19937 rng(261225);
    auto pick = [&](std::initializer_list<const char*> keys) { return std::string(keys.begin()[rng() % keys.size()]); };
    auto typed = [&] {
        const std::string chars = "0123456789abcXYZ ,.-";
        std::string t;
        // One text in four has 60 to 179 characters and can pass the 80 columns; the others have 0
        // to 5.
        for (std::size_t n = rng() % 4 == 0 ? 60 + rng() % 120 : rng() % 6; n > 0; --n) t += chars[rng() % chars.size()];
        // An empty text yields no script word at all, not a pair of empty quotes.
        return t.empty() ? std::string() : "\"" + t + "\" ";
    };
    for (int session = 0; session < 24; ++session) {
        vt::Sandbox box;
        box.writeLevel("999", oneBox);
        box.writeLevel("5", vt::levelText({" 0  1  0 ", " 1  300  300 "}));
        // Both scripts get the same edits and answered questions. They differ just in the
        // cancelled question against the "x" key.
        std::string withQuestions, withoutThem;
        for (int step = 0; step < 14; ++step) {
            const std::string edit = pick({"Right*7 ", "Down*3 ", "\"p\" ", "\"j\" ", "\"#\" ", "Up*2 \"r\" ", "\"c\" ", "Left*5 "});
            withQuestions += edit;
            withoutThem += edit;
            if (rng() % 5 == 0) {
                // An answered question that asks again first leaves its lines on the page.
                const std::string answered = pick({"\"s\" \"1,2\" Enter \"7\" Enter ", "\"o\" \"x,\" Enter \"5\" Enter "});
                withQuestions += answered;
                withoutThem += answered;
            }
            std::string q = pick({"\"s\" ", "\"o\" "});
            // One question in six is asked again up to 33 times, the others at most once. The
            // comma makes the answer malformed whatever was typed before it.
            for (int again = rng() % 6 == 0 ? static_cast<int>(rng() % 34) : static_cast<int>(rng() % 2); again > 0; --again)
                q += typed() + "\"1,\" Enter ";
            q += typed();
            // Up to 89 characters are rubbed out, which may be more than the line holds.
            if (rng() % 2) q += "Backspace*" + std::to_string(rng() % 90) + " " + typed();
            // The page as each shows it at the next wait.
            withQuestions += q + "Esc @shot q" + std::to_string(step) + ".png ";
            withoutThem += "\"x\" @shot x" + std::to_string(step) + ".png ";
        }
        // A whole session is one run, so anything a cancelled question leaves behind is carried
        // into the later steps.
        const vt::Run run = vt::runHeadless(box, withQuestions), noAction = vt::runHeadless(box, withoutThem);
        ASSERT_EQ(run.status, 0) << withQuestions;
        ASSERT_EQ(run.text, noAction.text) << withQuestions;
        for (int step = 0; step < 14; ++step) {
            const std::string n = std::to_string(step);
            ASSERT_TRUE(box.exists("q" + n + ".png")) << n;
            // The shots show the step at which the pages first part, which the final text can't
            // tell.
            ASSERT_EQ(box.readFile("q" + n + ".png"), box.readFile("x" + n + ".png")) << "after question " << n << " of " << withQuestions;
        }
    }
}

}  // namespace
