// Saves that meet faults: killed at any moment, a full file system, a
// read-only level, a removed install directory, a directory where the level
// file should be. The level on disk is always a complete one, and a failed
// save says so.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/child_run.h"
#include "tests/test_support.h"
#include "tests/vexolevel_support.h"

namespace {

using vt::namesIn;

namespace fs = std::filesystem;

// 200 boxes of every kind a tool places and 200 points, in the print form.
std::string fullLevel() {
    std::string s = " 200  200  0 \r\n";
    const int boxKinds[] = {1, 2, 3, 5, 6};
    for (int i = 1; i <= 200; ++i) {
        const int kind = boxKinds[i % 5], x = i * 3 % 600, y = i * 2 % 400;
        s += " " + std::to_string(kind) + "  " + std::to_string(x) + "  " + std::to_string(y) + "  " +
             std::to_string(x + 30) + "  " + std::to_string(y + 20) + "  " + std::to_string(i) + " ";
        if (kind == 3 || kind == 5) s += " " + std::to_string(x + 40) + "  " + std::to_string(y + 10) + "  7 ";
        s += "\r\n";
    }
    for (int j = 1; j <= 200; ++j) {
        const int kind = j % 4 + 1;
        s += " " + std::to_string(kind) + "  " + std::to_string(j * 3 % 640) + "  " + std::to_string(j % 430) + " ";
        if (kind == 4) s += " 10  20 ";
        s += "\r\n";
    }
    return s;
}

// The full level as the editor saves it, and the empty one.
struct SavedForms {
    std::string full, empty;
};

SavedForms savedForms(const vt::Sandbox& box) {
    const vt::ChildRun run = vt::runChild(box, "\"s1\" Enter \"n\" \"s2\" Enter");
    EXPECT_EQ(run.status, 0) << run.err;
    SavedForms forms{box.readLevel("1"), box.readLevel("2")};
    fs::remove(box.levels + "level1.dat");
    fs::remove(box.levels + "level2.dat");
    return forms;
}

TEST(SaveFaults, KilledAtAnyMomentTheLevelIsTheOldOrTheNewOne) {
    vt::Sandbox box;
    box.writeLevel("999", fullLevel());
    const SavedForms forms = savedForms(box);
    ASSERT_EQ(forms.empty, " 0  0  0 \r\n");
    ASSERT_GT(forms.full.size(), 8000u);
    box.writeLevel("5", forms.full);
    // Saves of the full and of the empty level, one after the other, for
    // longer than any of the kills waits.
    const std::string script = "\"s5\rns5\ro999\r\"*100000";
    std::mt19937 random(14);
    std::uniform_real_distribution<double> moment(0.002, 0.080);
    int kills = 0;
    for (int i = 0; i < 220; ++i) {
        const vt::ChildRun run = vt::runChild(box, script, moment(random));
        kills += run.killed;
        const std::string level = box.readLevel("5");
        ASSERT_TRUE(level == forms.full || level == forms.empty) << "after kill " << i << ": " << level.size() << " bytes";
    }
    EXPECT_GE(kills, 200);
    const std::vector<std::string> afterKills = namesIn(box.levels);
    RecordProperty("temporary_files_left_by_kills", static_cast<int>(afterKills.size()) - 2);
    // What the kills left is a minute old by the next save, which removes it.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const std::string& name : afterKills) fs::last_write_time(box.levels + name, longAgo);
    EXPECT_EQ(vt::runChild(box, "\"s5\" Enter").status, 0);
    EXPECT_EQ(box.readLevel("5"), forms.full);
    EXPECT_EQ(namesIn(box.levels), (std::vector<std::string>{"level5.dat", "level999.dat"}));
}

// Runs the save of a full level as level 5 over an earlier level 5 and
// gives the run; the earlier file must stay as it was.
vt::ChildRun saveOverEarlier(const vt::Sandbox& box, const std::vector<std::string>& wrapper = {}) {
    box.writeLevel("999", fullLevel());
    return vt::runChild(box, "\"s5\" Enter", 30, wrapper);
}

TEST(SaveFaults, FullFileSystemKeepsTheEarlierLevel) {
    vt::Sandbox box;
    const std::string mounted = box.dir + "/small";
    fs::create_directory(mounted);
    if (::geteuid() != 0 || ::mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    box.writeFile("config.dat", "\"" + mounted + "/\"\r\n");
    box.writeFile("levels/level999.dat", fullLevel());
    fs::copy_file(box.levels + "level999.dat", mounted + "/level999.dat");
    box.writeFile("small/level5.dat", "earlier\r\n");
    box.writeFile("small/filler", std::string(256 << 10, 'f'));  // as much as fits
    const vt::ChildRun run = vt::runChild(box, "\"s5\" Enter", 30);
    EXPECT_NE(run.err.find("Some Fuckin' Error : 61 \n"), std::string::npos) << run.err;
    EXPECT_EQ(box.readFile("small/level5.dat"), "earlier\r\n");
    EXPECT_EQ(namesIn(mounted), (std::vector<std::string>{"filler", "level5.dat", "level999.dat"}));
    ::umount(mounted.c_str());
}

TEST(SaveFaults, ReadOnlyLevelKeepsItsBytes) {
    vt::Sandbox box;
    box.writeLevel("5", "earlier\r\n");
    fs::permissions(box.levels + "level5.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Permissions do not hold for root: the run then becomes the user nobody,
    // in directories open to it, so only the file's own mode stops the save.
    std::vector<std::string> wrapper;
    if (::geteuid() == 0) {
        wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        fs::permissions(box.dir, fs::perms::all);
        fs::permissions(box.levels, fs::perms::all);
    }
    const vt::ChildRun run = saveOverEarlier(box, wrapper);
    EXPECT_EQ(run.err, "Some Fuckin' Error : 70 \n" +
                           vt::fileLine("could not save", box.levels + "level5.dat", "error 70, permission denied"));
    EXPECT_EQ(box.readLevel("5"), "earlier\r\n");
    EXPECT_EQ(namesIn(box.levels), (std::vector<std::string>{"level5.dat", "level999.dat"}));
}

TEST(SaveFaults, DirectoryInTheLevelFilesPlaceStays) {
    vt::Sandbox box;
    fs::create_directory(box.levels + "level5.dat");
    box.writeFile("levels/level5.dat/inside", "kept");
    const vt::ChildRun run = saveOverEarlier(box);
    EXPECT_EQ(run.err, "Some Fuckin' Error : 75 \n" + vt::fileLine("could not save", box.levels + "level5.dat",
                                                                   "error 75, path/file access error"));
    EXPECT_EQ(box.readFile("levels/level5.dat/inside"), "kept");
    EXPECT_EQ(namesIn(box.levels), (std::vector<std::string>{"level5.dat", "level999.dat"}));
}

TEST(SaveFaults, ReadOnlyMountKeepsTheEarlierLevel) {
    vt::Sandbox box;
    const std::string mounted = box.dir + "/ro";
    fs::create_directory(mounted);
    if (::geteuid() != 0 || ::mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs root to mount a file system";
    box.writeFile("config.dat", "\"" + mounted + "/\"\r\n");
    box.writeFile("ro/level5.dat", "earlier\r\n");
    ASSERT_EQ(::mount("tmpfs", mounted.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    const vt::ChildRun run = vt::runChild(box, "\"s5\" Enter", 30);
    EXPECT_EQ(run.err, "Some Fuckin' Error : 70 \n" +
                           vt::fileLine("could not save", mounted + "/level5.dat", "error 70, permission denied"));
    EXPECT_EQ(box.readFile("ro/level5.dat"), "earlier\r\n");
    ::umount(mounted.c_str());
}

// FIFOs and device nodes (made here, never the machine's own) in the level
// file's place, and links to them: the editor's save and vexolevel dat refuse
// them as a read does, and they stay what they were.
TEST(SaveFaults, WhatIsNoRegularFileIsNeverReplaced) {
    struct Case {
        const char* what;
        bool device, linked;
    };
    for (const Case& c : {Case{"fifo", false, false}, Case{"device", true, false}, Case{"link to a fifo", false, true},
                          Case{"link to a device", true, true}}) {
        vt::Sandbox box;
        const std::string node = box.dir + "/node";
        if (c.device ? ::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) != 0 : ::mkfifo(node.c_str(), 0666) != 0)
            GTEST_SKIP() << "cannot make a " << c.what << " here";
        const std::string level = box.levels + "level5.dat";
        if (c.linked) fs::create_symlink(node, level);
        else fs::rename(node, level);
        const std::string made = c.linked ? node : level;
        const auto unchanged = [&] {
            struct stat st {};
            return ::stat(made.c_str(), &st) == 0 && (c.device ? S_ISCHR(st.st_mode) : S_ISFIFO(st.st_mode)) &&
                   (!c.linked || fs::is_symlink(level));
        };
        const vt::ChildRun run = saveOverEarlier(box);
        EXPECT_EQ(run.err, "Some Fuckin' Error : 75 \n" +
                               vt::fileLine("could not save", level, "error 75, path/file access error"))
            << c.what;
        EXPECT_TRUE(unchanged()) << c.what;
        box.writeFile("in.json", R"({"extraHeader":0,"boxes":[],"points":[]})");
        const vt::ToolRun tool = vt::runVexolevel(box, {"dat", "in.json", level});
        EXPECT_EQ(tool.status, 1) << c.what;
        EXPECT_NE(tool.err.find("cannot be written: path/file access error (error 75)"), std::string::npos) << tool.err;
        EXPECT_TRUE(unchanged()) << c.what;
        EXPECT_EQ(namesIn(box.levels), (std::vector<std::string>{"level5.dat", "level999.dat"})) << c.what;
    }
}

// The install directory goes while the editor runs: it has loaded level 999
// and is pausing between keys when the directory is removed.
TEST(SaveFaults, RemovedInstallDirectoryIsTheWrongInstallPath) {
    vt::Sandbox box;
    box.writeLevel("999", " 0  0  0 \r\n");
    std::thread remover([&] {
        while (!box.exists("started.txt")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fs::remove_all(box.levels);
    });
    const vt::ChildRun run = vt::runChild(box, "@text started.txt \"#\" @wait 3000 \"s5\" Enter", 60);
    remover.join();
    EXPECT_EQ(run.err, "Error #:  76 \nWrong install Path\nStart Vexo.exe first and configure your install Path!!\n" +
                           vt::fileLine("could not save", box.levels + "level5.dat", "error 76, path not found"));
    EXPECT_FALSE(box.exists("levels"));
}

}  // namespace
