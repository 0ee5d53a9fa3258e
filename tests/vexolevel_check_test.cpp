// vexolevel check: every problem of a level file at its line and column.
#include <gtest/gtest.h>

#include "tests/vexolevel_support.h"

namespace {

// n boxes (kind 1, or kind 5 with tag 7 from number `tagged` on) and as many points (kind 1, or kind 4).
std::string fullLevel(int n, int tagged) {
    std::vector<std::string> lines{" " + std::to_string(n) + "  " + std::to_string(n) + "  0 "};
    // Counting from 1 matches the box numbers in the reports. With n = 101 and tagged = 101 only
    // the last box is of kind 5 and carries a tag, so it is the only box with anything to lose
    // above 100.
    for (int i = 1; i <= n; ++i) lines.push_back(i >= tagged ? " 5  0  0  10  10  400  5  5  7 " : " 1  0  0  10  10  0 ");
    for (int j = 1; j <= n; ++j) lines.push_back(j >= tagged ? " 4  5  5  10  20 " : " 1  5  5 ");
    return vt::levelText(lines);
}

// Each case pairs the whole text of a level with the exact report on it. Lines and columns count
// from 1, and a value's column is that of its first character: in " 0  201  0 " the 201 starts at
// column 5.
TEST(VexolevelCheck, EachProblemAtItsLineAndColumn) {
    struct Case {
        const char* what;
        std::string level;
        std::string report;  // the lines printed for L.dat
    };
    const Case cases[] = {
        {"file ends before a record", vt::levelText({" 2  0  0 ", " 1  10  10  20  20  0 "}),
         "L.dat:3:1: file ends early: box 2 kind is missing (error 62)\n"},
        {"file ends inside a record", " 1  0  0 \r\n 3  10  10  20  20  3  5 ",
         "L.dat:2:26: file ends early: box 1 auxY is missing (error 62)\n"},
        {"value too large", vt::levelText({" 1  0  0 ", " 1  1E39  20  30  40  0 "}),
         "L.dat:2:5: box 1 x1: \"1E39\" is too large for single precision (error 6)\n"},
        {"too many points", vt::levelText({" 0  201  0 "}),
         "L.dat:1:5: pointCount: 201 is above 200, the most a level holds (error 9)\n"},
        {"kinds nothing draws", vt::levelText({" 2  1  0 ", " 7  10  10  20  20  0 ", " 0  10  10  20  20  0 ", " 2.5  1  1 "}),
         "L.dat:2:2: box 1 kind: 7 is drawn by nothing\n"
         "L.dat:3:2: box 2 kind: 0 is drawn by nothing\n"
         "L.dat:4:2: point 1 kind: 2.5 is drawn by nothing\n"},
        {"radii that cannot be drawn", vt::levelText({" 0  2  0 ", " 4  10  10  -5  20 ", " 4  10  10  40000  20 "}),
         "L.dat:2:13: point 1 radius: -5 is negative: the point cannot be drawn and is not shown\n"
         "L.dat:3:13: point 2 radius: 40000 is 32768 or more: the point cannot be drawn and is not shown\n"},
        {"text read as numbers", vt::levelText({" 1  0  0 ", " 1  10  abc  12abc  1\t2  - "}),
         "L.dat:2:9: box 1 y1: text \"abc\" is no number and reads as 0\n"
         "L.dat:2:14: box 1 x2: \"12abc\" reads as 12\n"
         "L.dat:2:21: box 1 y2: \"1\\t2\" reads as 12\n"
         "L.dat:2:26: box 1 time: text \"-\" is no number and reads as 0\n"},
        {"empty items: a doubled comma, an empty line", " 0  2  0 \r\n 1,,5 \r\n\r\n 1  3  3 \r\n",
         "L.dat:2:4: point 1 x: an empty item reads as 0\n"
         "L.dat:3:1: point 2 kind: an empty item reads as 0\n"
         "L.dat:3:1: point 2 kind: 0 is drawn by nothing\n"
         "L.dat:4:8: trailing data after the last record: \"3 \"\n"},
        {"values a save changes", vt::levelText({" 0  1  0 ", " 1  12345678  .1234567891 "}),
         "L.dat:2:5: point 1 x: 12345678 is saved as 1.234568E+07 and reads back as 12345680\n"
         "L.dat:2:15: point 1 y: 0.12345679 is saved as .1234568 and reads back as 0.1234568\n"},
        {"a kind that a save turns into one with a longer record",
         vt::levelText({" 1  1  0 ", " 3.0000002 -10 -10  20  20  0 ", " 3.9999998  1  1 "}),
         "L.dat:2:2: box 1 kind: 3.0000002 is saved as 3 and reads back as 3\n"
         "L.dat:2:2: box 1 kind: 3.0000002 is drawn by nothing\n"
         "L.dat:2:2: box 1 kind: a save writes 3.0000002 as 3, with the 9 items of its record, not 6: it adds auxX 0, "
         "auxY 0, speed 0\n"
         "L.dat:3:2: point 1 kind: 3.9999998 is saved as 4 and reads back as 4\n"
         "L.dat:3:2: point 1 kind: 3.9999998 is drawn by nothing\n"
         "L.dat:3:2: point 1 kind: a save writes 3.9999998 as 4, with the 5 items of its record, not 3: it adds "
         "radius 0, jForce 0\n"},
        {"a record an earlier save wrote short: one line, not one per shifted item",
         vt::levelText({" 3  1  0 ", " 1  0  0  5  5  0 ", " 5  10  10  20  20  400 ", " 1  7  7  8  8  0 ",
                        " 4  100  100 ", "1 2"}),
         "L.dat:3:2: box 2: its line ends after 6 items, but kind 5 takes 9 (an earlier save wrote a kind such as "
         "3.0000002 so): the editor and the game read every record from here on out of step\n"
         "L.dat:7:1: file ends early: point 1 y is missing (error 62)\n"},
        {"corners a save reorders",
         vt::levelText({" 2  0  0 ", " 1  200  80  100  50  0 ", " 3  300  200  340  210  3  100  250  100 "}),
         "L.dat:2:2: box 1: a save reorders its corners: x1 200 becomes 100, y1 80 becomes 50, x2 100 becomes 200, "
         "y2 50 becomes 80\n"
         "L.dat:3:2: box 2: a save reorders its corners: x1 300 becomes 100, x2 340 becomes 140, auxX 100 becomes 300\n"},
        {"trailing data", vt::levelText({" 0  0  0 ", " 5 5 5 5 5 5 5 5 5 5 5 5 5"}),
         "L.dat:2:2: trailing data after the last record: \"5 5 5 5 5 5 5 5 5 5 \"...\n"},
        {"line feeds without carriage returns after a blank", " 1  0  0 \n 1  10  10  20  20  0 \n",
         "L.dat:1:10: box 1 kind: a line end without a carriage return after a blank reads as an extra 0\n"
         "L.dat:1:10: box 1 kind: 0 is drawn by nothing\n"
         "L.dat:1:10: line end without a carriage return (2 in the file): the editor and the game read an extra 0 "
         "after a trailing blank\n"
         "L.dat:2:21: trailing data after the last record: \"0 \"\n"},
        {"a line feed inside an item", " 0  1  0 \r\n 1  5\n3  7 \r\n",
         "L.dat:2:5: point 1 x: \"5\\n3\" reads as 53\n"
         "L.dat:2:6: line end without a carriage return (1 in the file): the editor and the game read an extra 0 "
         "after a trailing blank\n"},
        {"tags, radii and forces above object 100", fullLevel(101, 101),
         "L.dat:102:30: box 101 tag: 7 is dropped: only boxes 1 to 100 carry a tag\n"
         "L.dat:203:11: point 101 radius: 10 is dropped: only points 1 to 100 carry a radius\n"
         "L.dat:203:15: point 101 jForce: 20 is dropped: only points 1 to 100 carry a jForce\n"},
    };
    // One sandbox serves all cases: L.dat is overwritten in each round, which lets each report
    // name the same file.
    vt::Sandbox box;
    for (const Case& c : cases) {
        box.writeFile("L.dat", c.level);
        const vt::ToolRun run = vt::runVexolevel(box, {"check", "L.dat"});
        // The whole output is compared, so an extra finding, a missing one or another order fails
        // the case just as a wrong column does.
        EXPECT_EQ(run.out, c.report) << c.what;
        // The status is 1 for each kind of finding, from a kind nothing draws to a file that ends
        // early. Even an early end is a finding and goes to the standard output; the error output
        // stays empty as long as the file can be read.
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
    }
}

// The counterpart of the test above: values close to a limit or in an unusual order that must not
// be reported, and a file the editor has saved itself.
TEST(VexolevelCheck, CleanFilesPrintNothing) {
    vt::Sandbox box;
    // Box 1 has its corners out of order, but a save reorders only those of some kinds, and kind 6
    // is not among them. The numbers of box 2 survive being saved, up to 3.402823E+38. Box 3 may
    // carry a tag because it is below 101, and the radius 32767 is the last whole number under the
    // limit of 32768.
    box.writeLevel("999", vt::levelText({" 4  1  7 ", " 6  200  80  100  50  0 ", " 1  -5.5  .25  1E+07  3.402823E+38  0 ",
                                        " 5  10  10  20  20  400  5  5  1 ", " 3  10  10  20  20  3  10  10  100 ",
                                        " 4  1  2  32767  -3 "}));
    // The editor's save of a full level: it writes 0 for the tags above box 100.
    box.writeFile("levels/level5.dat", fullLevel(200, 100));
    // Only the saved copy, level 6, is checked. Level 5 would not pass: its boxes 101 to 200 carry
    // the tag 7, which is dropped above box 100.
    vt::runHeadless(box, "\"o\" \"5\" Enter \"s\" \"6\" Enter");
    // One run takes all three files, so a finding in one of them is enough to fail both
    // expectations. The demo level comes from the source tree; VEXO_SOURCE_DIR has to be a string
    // literal, as it is joined to the path at compile time.
    const vt::ToolRun run = vt::runVexolevel(
        box, {"check", "levels/level999.dat", VEXO_SOURCE_DIR "/demo/levels/level999.dat", "levels/level6.dat"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0) << run.err;
    // Tells a save that did not happen from a finding in a saved file.
    EXPECT_TRUE(box.exists("levels/level6.dat"));
}

// The status is the highest one among the files: 0 for no findings, 1 for findings, 2 for a file
// that cannot be read.
TEST(VexolevelCheck, StatusTellsTheWorstOfAllFiles) {
    vt::Sandbox box;
    box.writeFile("clean.dat", vt::levelText({" 0  0  0 "}));
    box.writeFile("broken.dat", vt::levelText({" 1  0  0 "}));
    vt::ToolRun run = vt::runVexolevel(box, {"check", "clean.dat", "broken.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "broken.dat:2:1: file ends early: box 1 kind is missing (error 62)\n");
    // The unreadable file comes first on purpose: the run must go on to the next file, and the 1
    // for broken.dat must not replace the 2. The two messages go to different streams, findings to
    // the standard output and the read error to the error output.
    run = vt::runVexolevel(box, {"check", "missing.dat", "broken.dat"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vexolevel: missing.dat: cannot be read: file not found (error 53)\n");
    EXPECT_EQ(run.out, "broken.dat:2:1: file ends early: box 1 kind is missing (error 62)\n");
    // Wrong arguments give 2 as well. An unknown option is refused even though the file after it
    // would pass.
    EXPECT_EQ(vt::runVexolevel(box, {"check"}).status, 2);
    EXPECT_EQ(vt::runVexolevel(box, {"check", "--strict", "clean.dat"}).status, 2);
}

}  // namespace
