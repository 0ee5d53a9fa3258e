// The state directory that keeps recovery copies and backups: private to the
// user, trusted only while it is the user's own, and nothing in it followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::vector<fs::path> filesUnder(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Edits, a pause that writes the recovery copy, then a save over level 5.
const std::string editAndSave = "\"j\" @wait 1100 \"s5\" Enter \"c\" @wait 1100";

TEST(StateDirectory, CopiesAndBackupsAreMadeForTheUserAlone) {
    vt::Sandbox box;
    box.writeLevel("5", "earlier\r\n");
    fs::permissions(box.levels + "level5.dat", fs::perms::owner_read | fs::perms::owner_write);
    const vt::Run run = vt::runHeadless(box, editAndSave);
    ASSERT_EQ(run.err, "");
    const fs::path state = box.state + "/vexoedit";
    EXPECT_EQ(modeOf(state), 0700u);
    const std::vector<fs::path> files = filesUnder(state);
    int copies = 0, backups = 0;
    for (const fs::path& f : files) {
        const std::string name = f.filename().string();
        copies += name.starts_with("recovery-");
        backups += name.starts_with("level5.dat.");
        if (!name.starts_with("lock-")) {
            EXPECT_EQ(modeOf(f), 0600u) << f;
        }
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(backups, 1);
    for (fs::path folder = files.back().parent_path(); folder != state; folder = folder.parent_path())
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
}

// Links planted in the state directory, as a copy's name and as backups/,
// lead to a file and a folder of someone else: neither is read, written or
// filled, and the save still saves.
TEST(StateDirectory, PlantedLinksAreNeverFollowed) {
    vt::Sandbox box;
    box.writeLevel("5", "earlier\r\n");
    const fs::path state = box.state + "/vexoedit";
    fs::create_directories(state);
    fs::permissions(state, fs::perms::owner_all);
    fs::create_directory(box.dir + "/elsewhere");
    box.writeFile("victim", "vexoedit recovery copy\n");
    fs::create_symlink(box.dir + "/victim", state / "recovery-20260101-000000-1.txt");
    fs::create_symlink(box.dir + "/elsewhere", state / "backups");
    const vt::Run run = vt::runHeadless(box, editAndSave);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("level5.dat is saved without a backup"), std::string::npos) << run.err;
    EXPECT_EQ(box.readLevel("5").substr(0, 11), " 0  1  0 \r\n");
    EXPECT_EQ(box.readFile("victim"), "vexoedit recovery copy\n");
    EXPECT_TRUE(fs::is_empty(box.dir + "/elsewhere"));
    EXPECT_TRUE(fs::is_symlink(state / "backups"));
    // The planted name is no copy of left work.
    const vt::Run recovered = vt::runHeadless(box, "", "--recover=list");
    EXPECT_EQ(recovered.out.find("20260101-000000-1"), std::string::npos) << recovered.out;
}

// A state directory that is not the user's own turns recovery copies and
// backups off for the run, said once; editing and saving go on, and nothing
// is written into it.
TEST(StateDirectory, AnotherUsersOrAnOpenDirectoryIsNotUsed) {
    struct Case {
        const char* what;
        uid_t owner;
        fs::perms mode;
        std::string why;
    };
    const uid_t me = ::geteuid();
    std::vector<Case> cases{{"writable by the group", me, fs::perms::owner_all | fs::perms::group_all, "may be written by others (mode 0770)"}};
    if (me == 0) cases.push_back({"another user's, 0755", 65534, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                                  "belongs to user 65534"});
    for (const Case& c : cases) {
        vt::Sandbox box;
        box.writeLevel("5", "earlier\r\n");
        const fs::path state = box.state + "/vexoedit";
        fs::create_directories(state);
        fs::permissions(state, c.mode);
        ASSERT_EQ(::chown(state.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        const vt::Run run = vt::runHeadless(box, editAndSave);
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.err, "vexoedit: recovery copies and backups are off for this run: " + state.string() + "/ " + c.why + "\n")
            << c.what;
        EXPECT_EQ(box.readLevel("5").substr(0, 11), " 0  1  0 \r\n") << c.what;
        EXPECT_TRUE(fs::is_empty(state)) << c.what;
    }
    if (me != 0) GTEST_SKIP() << "only root may give a directory to another user";
}

// A folder inside the state directory that others may write to, that is
// another user's, or that is a link to a folder with all a save looks for,
// keeps no backup: the save saves without one and says so, whichever folder
// on the way it is.
TEST(StateDirectory, ABackupIsNotKeptInAFolderOthersMayChange) {
    enum class Fault { othersMayWrite, anotherUsers, aLink };
    const uid_t me = ::geteuid();
    for (int depth = 0; depth < 4; ++depth) {
        for (const Fault fault : {Fault::othersMayWrite, Fault::anotherUsers, Fault::aLink}) {
            if (fault == Fault::anotherUsers && me != 0) continue;  // only root may give a folder away
            vt::Sandbox box;
            box.writeLevel("5", "earlier\r\n");
            vt::runHeadless(box, "\"s5\" Enter");  // makes the folders
            fs::path folder = filesUnder(box.state + "/vexoedit/backups").at(0).parent_path();
            for (int up = 3; up > depth; --up) folder = folder.parent_path();  // vexoedit/, backups/, ...
            const std::string where = folder.string() + " fault " + std::to_string(static_cast<int>(fault));
            if (fault == Fault::anotherUsers) {
                ASSERT_EQ(::chown(folder.c_str(), 65534, static_cast<gid_t>(-1)), 0);
            } else if (fault == Fault::othersMayWrite) {
                fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all);
            } else {
                fs::rename(folder, box.dir + "/moved");
                fs::create_directory_symlink(box.dir + "/moved", folder);
            }
            const std::size_t before = filesUnder(box.dir).size();
            const vt::Run run = vt::runHeadless(box, "\"j\" \"s5\" Enter");
            EXPECT_EQ(run.status, 0) << where;
            const bool said = run.err.find("level5.dat is saved without a backup") != std::string::npos ||
                              run.err.find("recovery copies and backups are off") != std::string::npos;
            EXPECT_TRUE(said) << where << ": " << run.err;
            EXPECT_EQ(box.readLevel("5").substr(0, 11), " 0  1  0 \r\n") << where;
            EXPECT_EQ(filesUnder(box.dir).size(), before) << where;
        }
    }
}

// Temporary files of killed writes (a minute old, the user's own) go with
// the next write in their folder; a recent one and what is not ours stay.
TEST(StateDirectory, TemporariesOfKilledWritesAreRemoved) {
    vt::Sandbox box;
    box.writeLevel("5", "earlier\r\n");
    vt::runHeadless(box, "\"s5\" Enter");  // makes the backup folder
    const fs::path state = box.state + "/vexoedit";
    const std::vector<fs::path> files = filesUnder(state);
    ASSERT_EQ(files.size(), 1u);
    const fs::path backupFolder = files[0].parent_path();
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const fs::path& folder : {state, backupFolder}) {
        for (const char* name : {".vexoedit-0badf00d-Killed", ".vexoedit-0badf00d-Recent", ".vexoedit-other"}) {
            box.writeFile(fs::relative(folder / name, box.dir).string(), "partial");
            if (std::string(name) != ".vexoedit-0badf00d-Recent") fs::last_write_time(folder / name, old);
        }
    }
    vt::runHeadless(box, "\"j\" @wait 1100 \"s5\" Enter");
    for (const fs::path& folder : {state, backupFolder}) {
        EXPECT_FALSE(fs::exists(folder / ".vexoedit-0badf00d-Killed")) << folder;
        EXPECT_TRUE(fs::exists(folder / ".vexoedit-0badf00d-Recent")) << folder;
        EXPECT_TRUE(fs::exists(folder / ".vexoedit-other")) << folder;
    }
}

}  // namespace
