// Start-up, config.dat and the error handler, seen through the headless runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/test_support.h"

namespace {

const std::string startMessage = "Start Vexo.exe first and configure your install Path!!";  // 54 characters
// Saves are compared with this text byte for byte, so it carries the CRLF line ends that levelText
// puts after each line.
const std::string oneBox = vt::levelText({" 1  0  0 ", " 1  100  50  200  80  0 "});

TEST(Startup, WithoutConfigTheHandlerReports53AndEnds) {
    vt::Sandbox box;
    // The sandbox is made with a config.dat, so it has to go before the run.
    std::remove((box.dir + "/config.dat").c_str());
    vt::Run run = vt::runHeadless(box, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.at(1, 1, 14), "Error #:  53  ");
    // 55 columns are the 54 characters of the message and one blank after it, which shows that
    // nothing else follows directly on the row.
    EXPECT_EQ(run.at(2, 1, 55), startMessage + " ");
    EXPECT_EQ(run.err, "Error #:  53 \n" + startMessage + "\nvexoedit-headless: no config.dat in " + box.dir +
                           " (the directory the editor is started in): the game writes it, and its first item is the "
                           "game's install directory, ending with a separator, such as \"/games/vexo/\"\n");
}

TEST(Startup, ConfigThatIsEmptyOrUnreadableIsTest1) {
    vt::Sandbox box;
    for (const char* content : {"", "   ", "  \r\n"}) {
        box.writeFile("config.dat", content);
        vt::Run run = vt::runHeadless(box, "Esc");
        // A first line of blanks is an empty item, not an end of file.
        if (std::string(content) == "  \r\n") {
            EXPECT_EQ(run.status, 0) << "'" << content << "'";
            continue;
        }
        EXPECT_EQ(run.status, 1) << "'" << content << "'";
        EXPECT_EQ(run.at(1, 1, 14), "Error #:  62  ");
        EXPECT_EQ(run.at(2, 1, 55), startMessage + " ");
    }
    box.writeFile("config.dat", "");
    std::filesystem::remove(box.dir + "/config.dat");
    // A directory in the file's place is a config.dat that exists but cannot be read as one. Only
    // the status and the message row are checked here, not the error number.
    std::filesystem::create_directory(box.dir + "/config.dat");
    vt::Run run = vt::runHeadless(box, "Esc");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.at(2, 1, 55), startMessage + " ");
}

// The name rule stays: the path and the file name are joined as they are.
TEST(Startup, AnInstallPathWithoutItsSeparatorIsAWarningNamingTheLevelPathItGives) {
    // With the separator cut off, the path ends in "levels" and the joined name is
    // "levelslevel999.dat", a file beside the levels folder and not in it. That is why the level
    // is written there, and why saving as 7 must give "levelslevel7.dat".
    vt::Sandbox box;
    const std::string levels = box.levels.substr(0, box.levels.size() - 1);
    box.writeFile("config.dat", "\"" + levels + "\"\r\n");
    box.writeFile("levelslevel999.dat", oneBox);
    vt::Run run = vt::runHeadless(box, "\"s\" \"7\" Enter");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "vexoedit-headless: warning: the install path " + levels +
                           " in config.dat does not end with /: level 999 is " + levels + "level999.dat\n");
    EXPECT_EQ(box.readFile("levelslevel7.dat"), oneBox);
}

// The directory "nowhere" is never made, so config.dat itself reads well and the failure comes
// from opening level 999 in it. A missing level file alone is no error: other tests here start
// with an empty levels folder and end with 0.
TEST(Startup, MissingInstallDirectoryGivesTheThreeLinesOf76) {
    vt::Sandbox box;
    box.writeFile("config.dat", "\"" + box.dir + "/nowhere/\"\r\n");
    vt::Run run = vt::runHeadless(box, "Esc");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.at(1, 1, 14), "Error #:  76  ");
    EXPECT_EQ(run.at(2, 1, 19), "Wrong install Path ");
    EXPECT_EQ(run.at(3, 1, 55), startMessage + " ");
    EXPECT_EQ(run.err, "Error #:  76 \nWrong install Path\n" + startMessage + "\n" +
                           vt::fileLine("could not open", box.dir + "/nowhere/level999.dat", "error 76, path not found"));
}

TEST(Startup, ConfigItemRules) {
    struct Case {
        const char* config;
        const char* dir;  // the install directory it must name
    };
    // An item without quotes ends at a comma, a line end (CRLF or a bare LF) or the end of the
    // file, and loses the blanks around it. Quotes keep commas and blanks, so "lev, els/" names
    // one folder, and text after the closing quote is ignored.
    for (const Case& c : {Case{"levels/,more text\r\nline two\r\n", "levels"}, Case{"   levels/   \r\n", "levels"},
                          Case{"\"lev, els/\" trailing\r\n", "lev, els"}, Case{"levels/", "levels"},
                          Case{"levels/\nsecond\n", "levels"}, Case{"  \"levels/\"", "levels"}}) {
        // Each case gets a new sandbox, so a level 999 left by an earlier case cannot make a later
        // one pass. The paths are relative and therefore count from the sandbox directory.
        vt::Sandbox box;
        std::filesystem::create_directories(box.dir + "/" + c.dir);
        box.writeFile(std::string(c.dir) + "/level999.dat", oneBox);
        box.writeFile("config.dat", c.config);
        vt::Run run = vt::runHeadless(box, "");
        EXPECT_EQ(run.status, 0) << c.config << run.text;
        // The box runs from 100,50 to 200,80, so x 150 at y 50 is the middle of its top edge.
        // Colour 9 there proves that the level was found through the parsed path.
        EXPECT_EQ(run.pixel(150, 50), 9) << c.config;  // the box of level 999
    }
}

TEST(Startup, EditingStartsWithCursorSeparatorAndNoStatus) {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.row(1), std::string(80, ' '));
    EXPECT_EQ(run.pixel(320, 240), 7);
    for (int x : {0, 320, 639}) EXPECT_EQ(run.pixel(x, 430), 7);
    // 641 is the separator's 640 pixels, x 0 to 639 at y 430, and the one cursor pixel at 320,240.
    // The total rules out any further pixel of colour 7.
    EXPECT_EQ(run.count(7), 641);
}

TEST(Startup, LevelFileFailuresAfterConfigAreTest4) {
    vt::Sandbox box;
    // The first line announces 2 boxes but only one follows, so reading runs past the end of the
    // file. The number is 62 as for an empty config.dat, but the text in front of it differs,
    // which tells the two stages apart.
    box.writeLevel("999", vt::levelText({" 2  0  0 ", " 1  100  50  200  80  0 "}));
    vt::Run run = vt::runHeadless(box, "Esc");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.at(1, 1, 25), "Some Fuckin' Error : 62  ");
    EXPECT_EQ(run.err, "Some Fuckin' Error : 62 \n" +
                           vt::fileLine("could not open", box.levels + "level999.dat", "error 62, the file ends early"));
}

// Keys left over after Esc do no harm, and a script without Esc ends the editor just as well.
TEST(Startup, EscapeAndTheEndOfTheScriptExitWithZero) {
    vt::Sandbox box;
    EXPECT_EQ(vt::runHeadless(box, "Esc Up Up").status, 0);
    EXPECT_EQ(vt::runHeadless(box, "Up").status, 0);
}

}  // namespace

namespace {

// Level 999 of a second install directory, with its own config file in a
// folder of its own, away from the sandbox's config.dat.
struct OtherGame {
    std::string config;
    explicit OtherGame(const vt::Sandbox& box) : config(box.dir + "/game/config.dat") {
        // The folders come first because writeFile does not make them.
        std::filesystem::create_directories(box.dir + "/game/levels");
        box.writeFile("game/config.dat", "\"" + box.dir + "/game/levels/\"\r\n");
        box.writeFile("game/levels/level999.dat", oneBox);
    }
};

TEST(Startup, ConfigOptionNamesTheConfigFileAndWinsOverTheOneHere) {
    vt::Sandbox box;
    OtherGame other(box);
    // The baseline: the sandbox's own config.dat leads to an empty levels folder, so no pixel has
    // colour 9. Any such pixel in the runs below must come from the other game's level.
    const vt::Run here = vt::runHeadless(box, "Esc");
    EXPECT_EQ(here.count(9), 0);
    // The same file is named by its full path and by one relative to the sandbox directory.
    for (const std::string& config : {other.config, std::string("game/config.dat")}) {
        const vt::Run run = vt::runHeadless(box, "\"s\" \"5\" Enter", "--config " + config);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_GT(run.count(9), 0) << config;  // the box of kind 1
        EXPECT_EQ(box.readFile("game/levels/level5.dat"), oneBox);
    }
    // The sandbox's config.dat is still there, so the failure shows that a missing file named by
    // the option is not replaced by the one here.
    std::filesystem::remove(other.config);
    const vt::Run missing = vt::runHeadless(box, "Esc", "--config " + other.config);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.at(2, 1, 55), startMessage + " ");
    // runHeadless puts the options first, so the bare --config is followed directly by --shot; the
    // run must end with status 2.
    EXPECT_EQ(vt::runHeadless(box, "Esc", "--config").status, 2);
}

TEST(Startup, TheHeadlessRunnerNeverTakesNorLeavesARememberedConfig) {
    vt::Sandbox box;
    OtherGame other(box);
    std::filesystem::remove(box.dir + "/config.dat");
    std::filesystem::create_directories(box.settings + "/vexoedit");
    // The remembered file names a config that would work, so error 53 below can only mean that it
    // was not used.
    box.writeFile("settings/vexoedit/last-config", other.config + "\n");
    const vt::Run run = vt::runHeadless(box, "Esc");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.at(1, 1, 14), "Error #:  53  ");
    // The option gives a relative path while the remembered file holds the full one, so writing
    // the option's text there would change the bytes compared next.
    EXPECT_EQ(vt::runHeadless(box, "Esc", "--config game/config.dat").status, 0);
    EXPECT_EQ(box.readFile("settings/vexoedit/last-config"), other.config + "\n");
    // With the settings directory gone altogether, a run must not make it again either.
    std::filesystem::remove_all(box.settings);
    EXPECT_EQ(vt::runHeadless(box, "Esc", "--config game/config.dat").status, 0);
    EXPECT_FALSE(box.exists("settings/vexoedit"));
}

}  // namespace
