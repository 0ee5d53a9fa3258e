// vexolevel render: the editor's own page after opening a level, as a PNG.
#include <gtest/gtest.h>

#include "app/shared/page_image.h"
#include "tests/vexolevel_support.h"

namespace {

// Pixels are stored row by row, 640 to a row, so this is column 320 of row 240, index 153920.
constexpr std::size_t cursorPixel = 240 * 640 + 320;

// Renders level999.dat and compares it, pixel for pixel, with the editor's
// page for the same file; only the cursor pixel may differ.
void expectEditorPicture(const std::string& level, const std::string& what) {
    // A new sandbox for each level, so out.png can only come from this call.
    vt::Sandbox box;
    box.writeLevel("999", level);
    // The editor's page after opening the level: the runner's shot on an empty script.
    std::vector<std::uint8_t> editor = vt::runHeadless(box, "").pixels;
    // The sizes are asserted, not just expected, because the code below indexes both pictures at
    // the same places.
    ASSERT_EQ(editor.size(), 640u * 480u) << what;
    const vt::ToolRun run = vt::runVexolevel(box, {"render", "levels/level999.dat", "out.png"});
    ASSERT_EQ(run.status, 0) << what << ": " << run.err;
    std::vector<std::uint8_t> picture = shared::readPagePng(box.dir + "/out.png");
    ASSERT_EQ(picture.size(), editor.size()) << what;
    // The editor shows the cursor in colour 7, or 0 over a pixel of colour 7.
    EXPECT_EQ(editor[cursorPixel], picture[cursorPixel] == 7 ? 0 : 7) << what << ": the cursor is drawn";
    // The cursor has been checked by now. Copying the picture's pixel over it keeps that one known
    // difference out of the count.
    editor[cursorPixel] = picture[cursorPixel];
    int differing = 0;
    // Counting gives one failure with a total, where a check for each pixel could print 307200 of
    // them.
    for (std::size_t i = 0; i < editor.size(); ++i) differing += editor[i] != picture[i];
    EXPECT_EQ(differing, 0) << what;
}

TEST(VexolevelRender, TheDemoLevelIsTheEditorsPage) { expectEditorPicture(vt::demoLevel(), "demo level"); }

TEST(VexolevelRender, SmallLevelsAreTheEditorsPage) {
    struct Case {
        const char* what;
        std::string level;
    };
    // The header counts must match the records: " 8  5  0 " is followed by eight boxes and five
    // points. Box kinds 3 and 5 take nine items and the others six; a point of kind 4 takes five
    // and the others three. In the split case the items run on across line ends, giving the box 1
    // 10 10 20 20 0 and then the point 1 300 200. The trailing case has three items left after the
    // one box its header promises.
    const Case cases[] = {
        {"empty level", vt::levelText({" 0  0  0 "})},
        {"every kind, and kinds nothing draws",
         vt::levelText({" 8  5  0 ", " 1  10  10  50  30  0 ", " 2  60  10  100  30  0 ",
                        " 3  110  10  150  30  3  160  40  100 ", " 4  200  10  240  30  0 ",
                        " 5  250  10  290  30  400  300  40  1 ", " 6  350  20  380  20  0 ", " 3.5  10  100  50  130  0 ",
                        " 0  10  150  50  180  0 ", " 1  20  300 ", " 2  60  300 ", " 3  100  300 ",
                        " 4  150  300  20  20 ", " 9  200  300 "})},
        {"objects under the cursor, across the separator and off the page",
         vt::levelText({" 3  1  0 ", " 1  300  240  340  250  0 ", " 2  -50  420  700  440  0 ",
                        " 6  -3  -3  642  482  0 ", " 4  320  240  900  20 "})},
        {"a pixel of colour 7 under the cursor", vt::levelText({" 0  1  0 ", " 2  316  240 "})},
        {"corners in any order and fractional coordinates",
         vt::levelText({" 2  1  0 ", " 1  200.5  80.25  100  50  0 ", " 4  10  400  5.5  300  0 ",
                        " 2  320.5  100.5 "})},
        {"radii that cannot be drawn",
         vt::levelText({" 0  3  0 ", " 4  100  100  40000  20 ", " 4  200  100  -5  20 ", " 4  300  100  0  20 "})},
        {"a fractional count and records split over lines",
         "  1.5  1  0 \r\n 1  10 \r\n 10  20  20  0  1  300 \r\n 200 "},
        {"line ends without carriage returns", " 1  0  0 \n -1  10  10  90  90  0 \n"},
        {"trailing data", vt::levelText({" 1  0  0 ", " 2  10  10  30  30  0 ", " 9  9  9 "})},
    };
    for (const Case& c : cases) expectEditorPicture(c.level, c.what);
}

// Also covers --scale before the file names; the failure cases put it after them.
TEST(VexolevelRender, ScaleRepeatsEveryPixel) {
    vt::Sandbox box;
    box.writeLevel("999", vt::demoLevel());
    ASSERT_EQ(vt::runVexolevel(box, {"render", "levels/level999.dat", "one.png"}).status, 0);
    ASSERT_EQ(vt::runVexolevel(box, {"render", "--scale", "3", "levels/level999.dat", "three.png"}).status, 0);
    const std::vector<std::uint8_t> one = shared::readPagePng(box.dir + "/one.png");
    const shared::IndexedImage three = shared::readIndexedPng(box.dir + "/three.png");
    ASSERT_EQ(three.width, 1920);
    ASSERT_EQ(three.height, 1440);
    ASSERT_EQ(one.size(), 640u * 480u);
    int differing = 0;
    // Integer division maps each block of 3 by 3 pixels to one source pixel: x 5, y 4 in the large
    // picture is x 1, y 1 in the small one, index 641.
    for (int y = 0; y < three.height; ++y)
        for (int x = 0; x < three.width; ++x)
            differing += three.pixels[static_cast<std::size_t>(y * three.width + x)] !=
                         one[static_cast<std::size_t>(y / 3 * 640 + x / 3)];
    EXPECT_EQ(differing, 0);
}

TEST(VexolevelRender, FailuresSayWhyAndWriteNothing) {
    vt::Sandbox box;
    // The header promises two boxes and only one follows, so the file ends early.
    box.writeLevel("1", vt::levelText({" 2  0  0 ", " 1  10  10  20  20  0 "}));
    box.writeLevel("999", vt::demoLevel());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 stands for wrong arguments and for a level file that is not there, status 1 for a
    // level that cannot be opened or a picture that cannot be written. The scales 0 and 17 lie
    // just outside the allowed range, and 2x starts with a valid number but must not pass as 2.
    const Case cases[] = {
        {{"render", "levels/level1.dat", "out.png"}, 1, "levels/level1.dat: the editor cannot open this level: the file ends early (error 62)"},
        {{"render", "levels/missing.dat", "out.png"}, 2, "levels/missing.dat: cannot be read: file not found (error 53)"},
        {{"render", "levels/level999.dat", "out.png", "--scale", "0"}, 2, "--scale takes a whole number from 1 to 16, not 0"},
        {{"render", "levels/level999.dat", "out.png", "--scale", "17"}, 2, "not 17"},
        {{"render", "levels/level999.dat", "out.png", "--scale", "2x"}, 2, "not 2x"},
        {{"render", "levels/level999.dat"}, 2, "usage: vexolevel render LEVEL.dat OUT.png [--scale N]"},
        {{"render", "levels/level999.dat", "no-such-dir/out.png"}, 1, "no-such-dir/out.png: cannot be written"},
    };
    for (const Case& c : cases) {
        const vt::ToolRun run = vt::runVexolevel(box, c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        // A search, not an equality, so a row may give only the part of the message that matters
        // to it.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The cases share one sandbox, so a picture left behind by any of them would fail the
        // later ones as well.
        EXPECT_FALSE(box.exists("out.png")) << c.message;
    }
}

}  // namespace
