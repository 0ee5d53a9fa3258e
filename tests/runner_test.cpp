// The headless runner's own behaviour: scripts, shots and page text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/headless/page_text.h"
#include "platform/page.h"
#include "platform/text_grid.h"
#include "tests/sandbox_run.h"
#include "tests/test_support.h"

namespace {

TEST(HeadlessRunner, MalformedScriptIsRefusedBeforeAnythingRuns) {
    vt::Sandbox box;
    // The first line is a valid save of level 1. That no level1.dat appears shows the whole script
    // is parsed before its first key is played.
    vt::Run run = vt::runHeadless(box, "\"s\" \"1\" Enter\nUp Sidewards");
    EXPECT_EQ(run.status, 2);
    // Line and column count from 1: "Up " fills columns 1 to 3 of the second line, so the unknown
    // word starts at column 4.
    EXPECT_EQ(run.err, "script.keys:2:4: unknown key 'Sidewards' (text is typed in quotes: \"Sidewards\")\n");
    EXPECT_TRUE(run.pixels.empty());
    EXPECT_FALSE(box.exists("levels/level1.dat"));
}

TEST(HeadlessRunner, ShotsAreTakenWhenTheEditorNextWaits) {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, "@shot first.png Right @text mid.txt @shot mid.png Right");
    ASSERT_EQ(run.status, 0);
    auto first = vt::readShot(box.dir + "/first.png");
    auto mid = vt::readShot(box.dir + "/mid.png");
    ASSERT_FALSE(first.empty());
    // The pixels are row by row, 640 to a row, so this is x 320, y 240. Each Right moves the
    // cursor by 10: the first shot sees it at 320, the second at 330 with the old place cleared,
    // and the end of the run at 340.
    EXPECT_EQ(first[240 * 640 + 320], 7);  // the first pass drew the cursor
    EXPECT_EQ(mid[240 * 640 + 330], 7);
    EXPECT_EQ(mid[240 * 640 + 320], 0);
    EXPECT_EQ(run.pixel(340, 240), 7);
    EXPECT_NE(box.readFile("mid.txt").find("L 0 I 0"), std::string::npos);
}

TEST(HeadlessRunner, TextOfThePageIsSixtyLinesOfEighty) {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, "Up");
    int lines = 0;
    // Only lines closed by a newline are counted, so the last row needs one too.
    for (std::size_t start = 0, end; (end = run.text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        EXPECT_EQ(end - start, 80u);
    EXPECT_EQ(lines, 60);
    EXPECT_EQ(run.at(1, 68, 8), "L 0 I 0 ");
    EXPECT_NE(run.row(54), std::string(80, ' '));  // the separator line crosses it
}

TEST(HeadlessRunner, CellsAreRecognisedByGlyphAndColour) {
    platform::resetPage();
    platform::setTextColor(12);
    platform::printText("A\xe1\x84 xy", false);
    // Cells are 8 pixels wide and counted from 0: "x" is cell 4 and "y" cell 5. Either stray pixel
    // must turn its cell into a question mark.
    platform::setPixel(4 * 8 + 1, 1, 3);  // a second colour in the cell of "x"
    platform::setPixel(5 * 8 + 7, 0, 12);  // a pixel the glyph of "y" does not have
    // Ten bytes are eight cells here, because ß and ä (0xE1 and 0x84 on the page) take two bytes
    // each in UTF-8.
    std::string first = headless::recognisePageText(platform::page).substr(0, 10);
    EXPECT_EQ(first, "Aßä ??  ");
}

struct Answer {
    int status;
    std::string out, err;
};

// vexoedit-headless with these arguments in the sandbox, standard input empty.
Answer headlessWith(const vt::Sandbox& box, const std::string& arguments) {
    const int status = vt::runInSandbox(box, VEXO_HEADLESS_BIN, vt::wordsOf(arguments), "out.txt", "err.txt");
    return {status, box.readFile("out.txt"), box.readFile("err.txt")};
}

TEST(HeadlessRunner, OptionsAreAnsweredWithoutRunning) {
    vt::Sandbox box;
    Answer unknown = headlessWith(box, "--shto page.png script.keys");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "vexoedit-headless: unknown option '--shto'; see vexoedit-headless --help\n");
    EXPECT_EQ(unknown.out, "");
    Answer version = headlessWith(box, "--version");
    EXPECT_EQ(version.status, 0);
    // regex_match must cover the whole output, so an extra line would fail as well.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("vexoedit-headless [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
    Answer help = headlessWith(box, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"--shot FILE.png", "--text FILE.txt", "@shot", "Keys:", "r l p d", "Property editor:", "PgUp PgDn"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

TEST(HeadlessRunner, TextGoesToStandardOutputAndAShotThatCannotBeWrittenIsNamed) {
    vt::Sandbox box;
    box.writeFile("script.keys", "Up");
    // The directory "missing" does not exist, so the shot fails, yet the text must still come out
    // in full.
    Answer a = headlessWith(box, "--text - --shot missing/page.png script.keys");
    EXPECT_EQ(a.status, 3);
    EXPECT_EQ(a.err, "vexoedit-headless: cannot write missing/page.png: No such file or directory\n");
    // 60 rows of 80 characters and a newline. The size is asserted first because substr throws
    // when the output is shorter than 67 bytes.
    ASSERT_EQ(a.out.size(), 60u * 81u);
    EXPECT_EQ(a.out.substr(67, 8), "L 0 I 0 ");
}

}  // namespace
