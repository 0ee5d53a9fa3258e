/*
 * Exercises reading, atomic saving and copying of files against a real file system, comparing the
 * error numbers raised with the expected ones. Each test builds a Sandbox of its own, puts files,
 * links, pipes or odd permissions into it, makes the call and then looks at bytes, modes and
 * directory listings. Listing the directory after a save is how a leftover temporary file would
 * show. Errors come back as numbers through failureOf, or through a forked child when root's
 * rights would hide a refusal. The umask and the process's identity belong to the whole process,
 * so tests change them briefly or in a child.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/file_number.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "tests/test_support.h"

namespace {

using vt::namesIn;

namespace fs = std::filesystem;

using vt::failureOf;

// Permissions do not hold for root, so as root f runs in a child that has
// become the unprivileged user nobody. -2 when that cannot be done.
int failureWithoutPrivileges(const std::function<void()>& f) {
    // An ordinary user needs no child, so here f runs in this process. In the child, changes f
    // makes to variables are lost: only its effect on files and the exit status come back.
    if (::geteuid() != 0) return failureOf(f);
    const pid_t child = ::fork();
    if (child < 0) return -2;
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Status 254 is set aside for a failed switch, so f must not raise that number.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(254);
        ::_exit(failureOf(f) & 0xff);
    }
    int status = 0;
    // A child that died by a signal or could not change its identity counts as "cannot be done",
    // not as an error of f.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 254) return -2;
    // An exit status carries eight bits: -1 leaves the child as 255 and is turned back here, while
    // an error such as 70 arrives unchanged.
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// Drops the file type and keeps the permission, setuid, setgid and sticky bits, so 0100640 gives
// 0640. As stat follows links, a link yields the mode of its target.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(TextFileErrors, ErrnoMapping) {
    vt::Sandbox box;
    box.writeFile("plain", "x");
    struct Case {
        int errnoValue;
        std::string path;
        int number;
    };
    // For ENOENT the path decides: 53 when the directory that should hold the file exists, 76 when
    // that directory is missing too. The file "plain" stands where a directory is needed, which is
    // the ENOTDIR case.
    const Case cases[] = {
        {ENOENT, box.levels + "level1.dat", 53},
        {ENOENT, box.levels + "gone/level1.dat", 76},
        {ENOTDIR, box.dir + "/plain/level1.dat", 76},
        {ENOENT, "level1.dat", 53},  // relative to an existing current directory
        {EACCES, box.levels + "x", 70},
        {EPERM, box.levels + "x", 70},
        {ENAMETOOLONG, box.levels + "x", 64},
        {EINVAL, box.levels + "x", 64},
        {EILSEQ, box.levels + "x", 64},
        {ENOSPC, box.levels + "x", 61},
        {EDQUOT, box.levels + "x", 61},
        {EFBIG, box.levels + "x", 61},
        {EMFILE, box.levels + "x", 67},
        {ENFILE, box.levels + "x", 67},
        {EIO, box.levels + "x", 57},
        {EISDIR, box.levels + "x", 75},
        {EROFS, box.levels + "x", 70},
        {ENXIO, box.levels + "x", 68},
        {ENODEV, box.levels + "x", 68},
        {ELOOP, box.levels + "x", 75},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::errorNumberOf(c.errnoValue, c.path), c.number) << c.errnoValue << " " << c.path;
}

// Every byte of the file in order, across the blocks it is read in.
std::string readThrough(platform::InputFile& f) {
    // moreInput has to be asked before each byte, as f.bytes holds the input a block at a time and
    // f.pos is only good while it says there is more.
    std::string all;
    while (platform::moreInput(f)) all += f.bytes[f.pos++];
    return all;
}

TEST(TextFileRead, EveryByteInOrder) {
    vt::Sandbox box;
    // The length is given because the text contains a zero byte; without it the string would end
    // after "1".
    std::string bytes("1\0\r\n\xff 2", 7);
    // Steps of 7 run through all 256 byte values before repeating, since 7 is odd. At 200000 bytes
    // the file fills three blocks of 65536 and part of a fourth.
    for (int i = 0; bytes.size() < 200000; ++i) bytes += static_cast<char>(i * 7);
    box.writeFile("levels/a.dat", bytes);
    auto f = platform::openForReading(box.levels + "a.dat");
    EXPECT_EQ(readThrough(f), bytes);
    // Asking again at the end must still answer no.
    EXPECT_FALSE(platform::moreInput(f));
}

// Items and line ends cut by the end of a block read as when they are whole.
TEST(TextFileRead, ItemsAcrossBlocks) {
    vt::Sandbox box;
    constexpr std::size_t block = 65536;
    // With blocks of 65536 bytes, "12" ends the first block and "3" begins the second. The number
    // and its space reach 2 bytes into the second block, so 65532 more spaces put "4" at its last
    // byte but one and the CR at its last.
    const std::string bytes = std::string(block - 2, ' ') + "123 " + std::string(block - 4, ' ') + "4\r\n5 ";
    box.writeFile("levels/a.dat", bytes);
    auto f = platform::openForReading(box.levels + "a.dat");
    EXPECT_EQ(platform::readFileNumber(f), 123.0f);
    EXPECT_EQ(platform::readFileNumber(f), 4.0f);  // its CR is the last byte of a block, its LF the first of the next
    EXPECT_EQ(platform::readFileNumber(f), 5.0f);
    // Only a space is left after the 5, so a further read finds no item and must fail rather than
    // return zero.
    EXPECT_EQ(failureOf([&] { platform::readFileNumber(f); }), platform::err::inputPastEnd);
}

TEST(TextFileRead, Failures) {
    vt::Sandbox box;
    fs::create_directory(box.levels + "dir.dat");
    EXPECT_EQ(failureOf([&] { platform::openForReading(box.levels + "missing.dat"); }), 53);
    EXPECT_EQ(failureOf([&] { platform::openForReading(box.dir + "/gone/missing.dat"); }), 76);
    EXPECT_EQ(failureOf([&] { platform::openForReading(box.levels + "dir.dat"); }), 75);
    // Opening a pipe for reading normally waits for a writer, and there is none here: an open that
    // waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((box.levels + "fifo.dat").c_str(), 0600), 0);
    std::vector<std::string> odd{box.levels + "fifo.dat"};
    // Making devices takes privileges, so they join the list only where makeDevice succeeds; the
    // pipe is tested in either case. A device like /dev/zero has no end, so it must be refused
    // before its contents are read.
    for (auto [name, minor] : {std::pair{"zero.dat", 5u}, std::pair{"null.dat", 3u}})
        if (box.makeDevice(std::string("levels/") + name, minor)) odd.push_back(box.levels + name);
    for (const std::string& path : odd) EXPECT_EQ(failureOf([&] { platform::openForReading(path); }), 75) << path;
}

TEST(TextFileRead, WithoutReadPermission) {
    vt::Sandbox box;
    const std::string path = box.levels + "locked.dat";
    box.writeFile("levels/locked.dat", " 0  0  0 \r\n");
    ::chmod(box.dir.c_str(), 0755);
    ::chmod(path.c_str(), 0);
    // The sandbox directory was opened to other users so that the refusal comes from the file's
    // own mode 0 and not from a directory that cannot be entered.
    const int number = failureWithoutPrivileges([&] { platform::openForReading(path); });
    if (number == -2) GTEST_SKIP() << "cannot run without privileges";
    EXPECT_EQ(number, 70);
}

TEST(TextFileWrite, ReplacesKeepingTheModeAndLeavesNothingElse) {
    vt::Sandbox box;
    const std::string path = box.levels + "a.dat";
    box.writeFile("levels/a.dat", "old contents that are longer");
    ::chmod(path.c_str(), 0640);
    // The new text is shorter than the old, so a write over the old bytes without cutting the file
    // would leave a tail behind.
    platform::writeFileAtomically(path, "new\r\n");
    EXPECT_EQ(box.readFile("levels/a.dat"), "new\r\n");
    // The mode comes from the replaced file: 0640 is what the chmod above set, whatever the umask
    // would give a new file.
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"a.dat"});
}

TEST(TextFileWrite, NewFileFollowsTheUmask) {
    vt::Sandbox box;
    // The umask holds for the whole process, so it is changed for this one call and put back
    // before the checks. A new file then gets 0666 without the bits of 027, which is 0640.
    const mode_t old = ::umask(027);
    platform::writeFileAtomically(box.levels + "b.dat", "x");
    ::umask(old);
    EXPECT_EQ(modeOf(box.levels + "b.dat"), 0640u);
    EXPECT_EQ(box.readFile("levels/b.dat"), "x");
}

TEST(TextFileWrite, FailuresTouchNothing) {
    vt::Sandbox box;
    fs::create_directory(box.levels + "dir.dat");
    box.writeFile("plain", "x");
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(box.dir + "/gone/a.dat", "x"); }), 76);
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(box.dir + "/plain/a.dat", "x"); }), 76);
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(box.levels + "dir.dat", "x"); }), 75);
    // A slash at the end does not change the answer for a directory that exists.
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(box.levels + "dir.dat/", "x"); }), 75);
    // Here "gone" itself is missing, so the number is 76 even though the directory above it
    // exists.
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(box.dir + "/gone/", "x"); }), 76);
    EXPECT_TRUE(fs::is_directory(box.levels + "dir.dat"));
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"dir.dat"});
}

// Random saves over files of every mode, owner and group, under every umask,
// in directories that give new files their group, directly and through a
// link: the file saved holds the new bytes with the mode, owner and group of
// the file it replaced (a new one: the umask's mode, our owner, the group a
// file made there gets), and nothing else is left.
TEST(TextFileWrite, ASaveKeepsTheModeOwnerAndGroupOfWhatItReplaces) {
    vt::Sandbox box;
    // Only root can give files away, so other users run the same cases with their own owner and
    // group.
    const bool root = ::geteuid() == 0;
    // Saves always go to d/a.dat. In the linked cases that is a link to real/a.dat, and home is
    // the directory where the file really lies.
    const std::string dir = box.levels + "d/", real = box.levels + "real/";
    std::mt19937 random(26);
    // With no umask the directories and files of the setup get exactly the modes asked for; each
    // case's own mask applies during its save only.
    const mode_t oldMask = ::umask(0);
    for (int i = 0; i < 600 / vt::sanitizerShare; ++i) {
        // The seed is fixed, so a case number from a failure message can be run again. Tests on
        // root come before the draw and skip it for other users, so their sequence differs from
        // root's.
        const bool exists = random() % 4 != 0, linked = random() % 4 == 0, groupsNew = root && random() % 3 == 0;
        // The mode ranges over all twelve bits, setuid, setgid and sticky included, and the mask
        // over the nine permission bits.
        const mode_t mode = static_cast<mode_t>(random() % 010000), mask = static_cast<mode_t>(random() % 01000);
        const uid_t owner = root && random() % 2 ? 65534 : ::geteuid();
        const gid_t group = root && random() % 2 ? 65534 : ::getegid();
        const std::string home = linked ? real : dir, path = home + "a.dat";
        fs::remove_all(dir);
        fs::remove_all(real);
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(real.c_str(), 0755), 0);
        if (linked) fs::create_symlink("../real/a.dat", dir + "a.dat");
        // The setgid bit on a directory makes new files take the directory's group instead of the
        // process's. The temporary file of a save gets that group too, although the replaced file
        // may have had another.
        if (groupsNew) {
            ASSERT_EQ(::chown(home.c_str(), 0, 65534), 0);
            ASSERT_EQ(::chmod(home.c_str(), 02755), 0);
        }
        struct stat before {};
        if (exists) {
            box.writeFile(path.substr(box.dir.size() + 1), "old contents");
            // The order matters: chown may clear the setuid and setgid bits, so the mode is set
            // last and then read back as the expectation.
            ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
        } else {
            // Expected for a new file: with mask 027, for example, 0666 becomes 0640.
            before.st_mode = 0666 & ~mask;
            before.st_uid = ::geteuid();
            before.st_gid = groupsNew ? 65534 : ::getegid();
        }
        const std::string text = "saved " + std::to_string(i) + "\r\n";
        ::umask(mask);
        const int number = failureOf([&] { platform::writeFileAtomically(dir + "a.dat", text); });
        ::umask(0);
        // An ordinary user owns the file here, so the owner's write bit 0200 alone decides whether
        // the save is allowed. Root is not held back by it.
        const bool refused = exists && !root && (mode & 0200) == 0;
        SCOPED_TRACE(testing::Message() << "case " << i << std::oct << ": mode " << mode << ", umask " << mask
                                        << (exists ? "" : ", new") << (linked ? ", linked" : "")
                                        << (groupsNew ? ", directory's group" : ""));
        EXPECT_EQ(number, refused ? 70 : -1);
        struct stat after {};
        // path names the real file, not the link, so these checks also show that the save went
        // through the link.
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(box.readFile(path.substr(box.dir.size() + 1)), refused ? "old contents" : text);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(namesIn(home), std::vector<std::string>{"a.dat"});
        if (linked) {
            EXPECT_TRUE(fs::is_symlink(dir + "a.dat"));
        }
        // Ends at the first failing case, so that its trace is not buried under hundreds of
        // others.
        if (testing::Test::HasFailure()) break;
    }
    ::umask(oldMask);
}

// A directory we may enter and write but not list still takes saves.
TEST(TextFileWrite, ADirectoryThatCannotBeListedTakesSaves) {
    vt::Sandbox box;
    const std::string dir = box.levels + "unlisted/";
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    box.writeFile("levels/unlisted/a.dat", "old");
    ::chmod((dir + "a.dat").c_str(), 0640);
    // As root the saves below run as nobody, who must therefore own the directory and the file and
    // be able to pass through the directories above them.
    if (::geteuid() == 0) {
        ::chmod(box.dir.c_str(), 0755);
        ::chmod(box.levels.c_str(), 0755);
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((dir + "a.dat").c_str(), 65534, 65534), 0);
    }
    ::chmod(dir.c_str(), 0300);
    // Mode 0300 allows entering and writing but not reading, so a search of the directory for old
    // temporaries fails. That must not stop either save, the replacing one or the one that makes a
    // file.
    const int number = failureWithoutPrivileges([&] {
        platform::writeFileAtomically(dir + "a.dat", "new");
        platform::writeFileAtomically(dir + "b.dat", "made");
    });
    ::chmod(dir.c_str(), 0700);
    if (number == -2) GTEST_SKIP() << "cannot run without privileges";
    EXPECT_EQ(number, -1);
    EXPECT_EQ(box.readFile("levels/unlisted/a.dat"), "new");
    EXPECT_EQ(box.readFile("levels/unlisted/b.dat"), "made");
    EXPECT_EQ(modeOf(dir + "a.dat"), 0640u);
    // This listing works only because the mode went back to 0700 after the saves.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a.dat", "b.dat"}));
}

// The directory is open to everyone, so only the target's own mode stops the save.
TEST(TextFileWrite, ReadOnlyTargetStaysAsItWas) {
    vt::Sandbox box;
    const std::string path = box.levels + "ro.dat";
    box.writeFile("levels/ro.dat", "kept");
    ::chmod(box.dir.c_str(), 0755);
    ::chmod(box.levels.c_str(), 0777);
    ::chmod(path.c_str(), 0444);
    // A rename needs write permission on the directory only and would succeed here, so the 70 has
    // to come from a check of the target itself.
    const int number = failureWithoutPrivileges([&] { platform::writeFileAtomically(path, "new"); });
    if (number == -2) GTEST_SKIP() << "cannot run without privileges";
    EXPECT_EQ(number, 70);
    EXPECT_EQ(box.readFile("levels/ro.dat"), "kept");
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"ro.dat"});
}

TEST(TextFileWrite, ALinkIsSavedThroughAndStaysALink) {
    vt::Sandbox box;
    fs::create_directory(box.dir + "/real");
    box.writeFile("real/a.dat", "old");
    // A relative link is resolved from the directory that holds it, here levels/, not from the
    // current directory.
    fs::create_symlink("../real/a.dat", box.levels + "rel.dat");
    fs::create_symlink(box.dir + "/real/b.dat", box.levels + "dangling.dat");
    fs::create_symlink("rel.dat", box.levels + "chain.dat");
    // The save follows chain.dat to rel.dat to real/a.dat and replaces only the last.
    platform::writeFileAtomically(box.levels + "chain.dat", "through two links");
    platform::writeFileAtomically(box.levels + "dangling.dat", "made where the link points");
    EXPECT_TRUE(fs::is_symlink(box.levels + "rel.dat"));
    EXPECT_TRUE(fs::is_symlink(box.levels + "chain.dat"));
    EXPECT_EQ(box.readFile("real/a.dat"), "through two links");
    EXPECT_EQ(box.readFile("real/b.dat"), "made where the link points");
    // The target's directory must be free of leftovers as well.
    EXPECT_EQ(namesIn(box.dir + "/real"), (std::vector<std::string>{"a.dat", "b.dat"}));
    // A link to itself can never be resolved, so the save has to give up with an error instead of
    // following it for ever.
    fs::create_symlink("loop.dat", box.levels + "loop.dat");
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(box.levels + "loop.dat", "x"); }), 75);
}

// Other names of the file keep the old contents: the new file replaces it by
// rename, so that a save is never half done.
TEST(TextFileWrite, AHardLinkKeepsTheOldContents) {
    vt::Sandbox box;
    box.writeFile("levels/a.dat", "old");
    fs::create_hard_link(box.levels + "a.dat", box.dir + "/other.dat");
    platform::writeFileAtomically(box.levels + "a.dat", "new");
    EXPECT_EQ(box.readFile("levels/a.dat"), "new");
    EXPECT_EQ(box.readFile("other.dat"), "old");
}

TEST(TextFileWrite, TheLongestNameThatFitsCanBeSaved) {
    vt::Sandbox box;
    // 5 + 246 + 4 bytes is the usual limit for one name on Linux. A temporary name made by adding
    // to the target's name would not fit.
    const std::string longest = "level" + std::string(246, '9') + ".dat";  // 255 bytes
    platform::writeFileAtomically(box.levels + longest, "x");
    EXPECT_EQ(box.readFile("levels/" + longest), "x");
    // One more character makes 256 bytes, which is too long for the target itself.
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(box.levels + "9" + longest, "x"); }), 64);
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{longest});
}

// The temporary file a save of path leaves when it is killed while writing.
std::string temporaryOfAKilledSave(const std::string& path, const std::string& dir) {
    const pid_t child = ::fork();
    if (child == 0) {
        // So many bytes keep the child writing long enough for the parent to see the temporary
        // file and kill it.
        platform::writeFileAtomically(path, std::string(200'000'000, 'x'));
        ::_exit(0);
    }
    const auto before = namesIn(dir);
    std::string found;
    // Looks up to 20000 times with half a millisecond between, about ten seconds at least, and
    // then gives up.
    for (int i = 0; i < 20000 && found.empty(); ++i) {
        for (const std::string& name : namesIn(dir))
            if (name.rfind(".vexoedit-", 0) == 0 && std::count(before.begin(), before.end(), name) == 0) found = name;
        if (found.empty()) ::usleep(500);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Empty when no temporary was seen, so callers must check before using the name. SIGKILL
    // cannot be caught, so the child had no chance to remove its file.
    return found;
}

void makeOld(const std::string& path) {
    // Sets both the access and the modification time.
    const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), twoMinutesAgo, 0);
}

TEST(TextFileWrite, StaleTemporariesOfTheSameFileGoOthersStay) {
    vt::Sandbox box;
    box.writeFile("levels/a.dat", "a");
    const std::string stale = temporaryOfAKilledSave(box.levels + "a.dat", box.levels);
    ASSERT_FALSE(stale.empty()) << "the save ended before its temporary file was seen";
    const std::string ofB = temporaryOfAKilledSave(box.levels + "b.dat", box.levels);
    ASSERT_FALSE(ofB.empty());
    makeOld(box.levels + stale);
    // A temporary of a.dat from a save that may still run, b.dat's, and a file not ours.
    const std::string recent = stale.substr(0, stale.size() - 6) + "Recent";
    // The name differs from the stale one only in its last six characters, so it counts as a
    // temporary of a.dat; being new is what saves it.
    box.writeFile("levels/" + recent, "");
    // This one is old enough to go, but belongs to another target.
    makeOld(box.levels + ofB);
    box.writeFile("levels/.vexoedit-notours", "");
    makeOld(box.levels + ".vexoedit-notours");

    // Cleaning up is part of a save: this call replaces a.dat and also removes its stale
    // temporary.
    platform::writeFileAtomically(box.levels + "a.dat", "new");
    EXPECT_EQ(box.readFile("levels/a.dat"), "new");
    const auto names = namesIn(box.levels);
    EXPECT_EQ(std::count(names.begin(), names.end(), stale), 0);
    for (const std::string& kept : {recent, ofB, std::string(".vexoedit-notours")})
        EXPECT_EQ(std::count(names.begin(), names.end(), kept), 1) << kept;
}

TEST(TextFileWrite, OwnerAndGroupAreKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
    vt::Sandbox box;
    const std::string path = box.levels + "a.dat";
    box.writeFile("levels/a.dat", "old");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ::chmod(path.c_str(), 0660);
    // The save runs as root, so its new file starts out as root's and has to be given to 65534
    // before it takes the old one's place.
    platform::writeFileAtomically(path, "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
}

TEST(TextFileWrite, AnAppendOnlyDirectoryIsRefusedLeavingNothing) {
    vt::Sandbox box;
    box.writeFile("levels/a.dat", "old");
    // In an append-only directory files can be made but not renamed or removed. A save that made
    // its temporary first could neither finish nor clean up, so it has to refuse earlier.
    if (std::system(("chattr +a '" + box.levels + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "append-only directories cannot be made here";
    const int number = failureOf([&] { platform::writeFileAtomically(box.levels + "a.dat", "new"); });
    // The attribute goes before the checks, since with it the sandbox's files could not be
    // deleted.
    std::system(("chattr -a '" + box.levels + "'").c_str());
    EXPECT_EQ(number, 70);
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"a.dat"});
    EXPECT_EQ(box.readFile("levels/a.dat"), "old");
}

TEST(TextFileCopy, CopiesUnlessMissingOrTheSame) {
    vt::Sandbox box;
    box.writeFile("levels/a.dat", "level bytes");
    // A missing source is an ordinary "nothing copied", not error 53.
    EXPECT_FALSE(platform::copyFileAtomically(box.levels + "missing.dat", box.dir + "/copy", ""));
    EXPECT_FALSE(platform::copyFileAtomically(box.levels + "a.dat", box.dir + "/copy", "level bytes"));
    EXPECT_FALSE(fs::exists(box.dir + "/copy"));
    // The last argument has the same length as the file and differs in one letter, so the contents
    // must be compared and not just the sizes.
    EXPECT_TRUE(platform::copyFileAtomically(box.levels + "a.dat", box.dir + "/copy", "level bytez"));
    EXPECT_EQ(box.readFile("copy"), "level bytes");
    // A source that exists but is no regular file does raise an error.
    EXPECT_EQ(failureOf([&] { platform::copyFileAtomically(box.levels, box.dir + "/copy2", ""); }), 75);
}

}  // namespace
