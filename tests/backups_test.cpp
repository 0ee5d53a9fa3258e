// Backups: every save that replaces a level file keeps the version it replaces.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <ctime>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "tests/test_support.h"
#include "tests/vexolevel_support.h"

namespace {

namespace fs = std::filesystem;

// The backups of one level, oldest first, as name and bytes.
std::vector<std::pair<std::string, std::string>> backupsOf(const vt::Sandbox& box, const std::string& level) {
    // With the error code, a missing backup folder gives an empty list instead of an exception, so
    // a test fails on its count and not here.
    std::vector<std::pair<std::string, std::string>> found;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(box.state + "/vexoedit/backups", ec)) {
        const std::string name = e.path().filename().string();
        // The dot after "dat" keeps to the stamped files: the folder that holds them is named
        // "level8.dat" without it. It also keeps level 1 apart from level 10.
        if (e.is_regular_file() && name.rfind("level" + level + ".dat.", 0) == 0)
            found.emplace_back(name, box.readFile(fs::relative(e.path(), box.dir).string()));
    }
    // The time in a name has fixed widths, from year down to millisecond, so name order is time
    // order. A name without a number sorts before the same name with "-1".
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Backups, ThreeSavesKeepTheTwoEarlierVersions) {
    vt::Sandbox box;
    box.writeLevel("8", "the game's own version");
    // Each save backs up what it replaces: the first the file written above, the second the empty
    // level, the third the level with one point. The level with two points is then in the level
    // file alone, so three saves give three backups.
    vt::Run run = vt::runHeadless(box, "\"s\" \"8\" Enter \"j\" \"s\" \"8\" Enter \"j\" \"s\" \"8\" Enter");
    EXPECT_EQ(run.err, "");
    const auto backups = backupsOf(box, "8");
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(backups[0].second, "the game's own version");
    EXPECT_EQ(backups[1].second, vt::levelText({" 0  0  0 "}));
    EXPECT_EQ(backups[2].second, vt::levelText({" 0  1  0 ", " 4  320  240  10  20 "}));
    // A person finds the level and the time in the name.
    const std::regex stamped(R"(level8\.dat\.20\d\d-\d\d-\d\d_\d\d-\d\d-\d\d\.\d{3}(-\d+)?)");
    for (const auto& [name, bytes] : backups) EXPECT_TRUE(std::regex_match(name, stamped)) << name;
    // The folders name the install directory and the level file.
    const fs::path folder = fs::directory_iterator(box.state + "/vexoedit/backups")->path();
    EXPECT_NE(folder.filename().string().find("levels"), std::string::npos) << folder;
    EXPECT_TRUE(fs::is_directory(folder / "level8.dat"));
}

TEST(Backups, TheNewestTwentyAreKeptAndASaveOfTheSameBytesAddsNone) {
    vt::Sandbox box;
    std::string script;
    // Each round adds one point before it saves, so a version can be told by the point count in
    // its header: the first save has 1 and the last has 23.
    for (int i = 0; i < 23; ++i) script += "\"j\" \"s\" \"3\" Enter ";
    script += "\"s\" \"3\" Enter \"s\" \"3\" Enter";  // nothing changed since the last save
    vt::Run run = vt::runHeadless(box, script);
    EXPECT_EQ(run.status, 0);
    const auto backups = backupsOf(box, "3");
    // Versions 1 to 22 were replaced and twenty are kept, which leaves 3 to 22. Had the two
    // unchanged saves made backups, the newest would hold 23 points.
    ASSERT_EQ(backups.size(), 20u);
    // 22 versions were replaced; the two oldest (1 and 2 points) are gone.
    EXPECT_EQ(backups.front().second.substr(0, 11), " 0  3  0 \r\n");
    EXPECT_EQ(backups.back().second.substr(0, 12), " 0  22  0 \r\n");
    EXPECT_EQ(box.readLevel("3").substr(0, 12), " 0  23  0 \r\n");
}

}  // namespace

namespace {

TEST(Backups, ABackupIsNamedAndDatedByWhenItsVersionWasSaved) {
    vt::Sandbox box;
    box.writeLevel("8", "the game's own version");
    const std::string level = box.levels + "level8.dat";
#ifdef _WIN32
    GTEST_SKIP() << "sets and reads nanosecond times and mode bits the POSIX way (utimensat, chmod, st_mtim)";
#else
    // 2026-01-02 03:04:05.678 local time, a file only owner and group may read.
    std::tm saved{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 mean January 2026.
    saved.tm_year = 126, saved.tm_mon = 0, saved.tm_mday = 2, saved.tm_hour = 3, saved.tm_min = 4, saved.tm_sec = 5;
    // A negative value lets mktime find out whether summer time applies, so the local hour stays 3
    // in whatever zone the test runs.
    saved.tm_isdst = -1;
    const timespec when{std::mktime(&saved), 678000000};
    // utimensat takes the access time first and the modification time second; both get the same
    // moment.
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, level.c_str(), times, 0), 0);
    ASSERT_EQ(chmod(level.c_str(), 0640), 0);

    vt::Run run = vt::runHeadless(box, "\"s\" \"8\" Enter");
    EXPECT_EQ(run.err, "");
    const auto backups = backupsOf(box, "8");
    ASSERT_EQ(backups.size(), 1u);
    // The 678000000 nanoseconds appear as .678, and the stamp is the time set on the level, not
    // the time of this save.
    EXPECT_EQ(backups[0].first, "level8.dat.2026-01-02_03-04-05.678");
    struct stat st {};
    const std::string folder = fs::directory_iterator(box.state + "/vexoedit/backups")->path().string();
    ASSERT_EQ(stat((folder + "/level8.dat/" + backups[0].first).c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, when.tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, when.tv_nsec);
    // The mask drops the file type bits. The level had 0640, so this shows that the backup is for
    // its owner alone and does not take over the group's right to read.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
#endif
}

// Versions saved within one millisecond: a backup never replaces what has
// its name, nor writes through a link that has it; it takes the next number.
TEST(Backups, ABackupNeverReplacesWhatHasItsName) {
    vt::Sandbox box;
#ifdef _WIN32
    GTEST_SKIP() << "sets the level's time and plants a link the POSIX way";
#else
    box.writeLevel("8", "the game's own version");
    // The name of the folder made for the install directory is looked up, not computed, so one
    // save has to create it before the names below can be occupied.
    vt::runHeadless(box, "\"s\" \"8\" Enter");  // makes the backup folder
    const fs::path folder = fs::directory_iterator(box.state + "/vexoedit/backups")->path() / "level8.dat";
    ASSERT_TRUE(fs::is_directory(folder));
    box.writeLevel("8", "a version of the same millisecond");
    const std::string level = box.levels + "level8.dat";
    const timespec when{1767225600, 123000000};
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, level.c_str(), times, 0), 0);
    // The name that time gives.
    std::tm local{};
    const std::time_t seconds = when.tv_sec;
    // The name carries local time, so the expected text is built through localtime_r and fits any
    // time zone. The literal .123 stands for the 123000000 nanoseconds set above.
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof text, "level8.dat.%Y-%m-%d_%H-%M-%S.123", &local);
    // The plain name is taken by a file and the "-1" name by a link, so the backup has to pass
    // over both and end up as "-2".
    const fs::path taken = folder / text, linked = folder / (std::string(text) + "-1");
    box.writeFile(fs::relative(taken, box.dir).string(), "kept before");
    box.writeFile("victim", "someone else's");
    fs::create_symlink(box.dir + "/victim", linked);

    const vt::Run run = vt::runHeadless(box, "\"s\" \"8\" Enter");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(box.readFile(fs::relative(taken, box.dir).string()), "kept before");
    EXPECT_TRUE(fs::is_symlink(linked));
    // Had the save opened the "-1" name for writing, the bytes would have gone through the link
    // into this file.
    EXPECT_EQ(box.readFile("victim"), "someone else's");
    EXPECT_EQ(box.readFile(fs::relative(folder / (std::string(text) + "-2"), box.dir).string()), "a version of the same millisecond");
#endif
}

TEST(Backups, VexolevelDatKeepsTheBackupTheEditorWould) {
    vt::Sandbox box;
    box.writeLevel("8", "the game's own version");
    box.writeFile("in.json", R"({"extraHeader": 0, "boxes": [], "points": [{"kind": 1, "x": 5, "y": 6}]})");
    const vt::ToolRun dat = vt::runVexolevel(box, {"dat", "in.json", "levels/level8.dat"});
    EXPECT_EQ(dat.status, 0) << dat.err;
    EXPECT_EQ(dat.err, "");
    // The editor's next save keeps its backup in the same folder.
    vt::runHeadless(box, "\"o\" \"8\" Enter \"j\" \"s\" \"8\" Enter");
    const auto backups = backupsOf(box, "8");
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0].second, "the game's own version");
    EXPECT_EQ(backups[1].second, vt::levelText({" 0  1  0 ", " 1  5  6 "}));
    // One entry means that the tool, given a relative path, and the editor arrived at the same
    // folder name for this install directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(box.state + "/vexoedit/backups"), fs::directory_iterator{}), 1);
}

}  // namespace
