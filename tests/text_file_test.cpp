#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/failure.h"
#include "platform/text_file.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

int failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Failure& e) {
        return e.number;
    }
    return -1;
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
        {EROFS, box.levels + "x", 75},
        {ENXIO, box.levels + "x", 68},
        {ENODEV, box.levels + "x", 68},
        {ELOOP, box.levels + "x", 75},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::errorNumberOf(c.errnoValue, c.path), c.number) << c.errnoValue << " " << c.path;
}

TEST(TextFileRead, WholeFileAsBytes) {
    vt::Sandbox box;
    const std::string bytes("1\0\r\n\xff 2", 7);
    box.writeFile("levels/a.dat", bytes);
    const auto f = platform::openForReading(box.levels + "a.dat");
    EXPECT_EQ(f.bytes, bytes);
    EXPECT_EQ(f.pos, 0u);
}

TEST(TextFileRead, Failures) {
    vt::Sandbox box;
    fs::create_directory(box.levels + "dir.dat");
    EXPECT_EQ(failureOf([&] { platform::openForReading(box.levels + "missing.dat"); }), 53);
    EXPECT_EQ(failureOf([&] { platform::openForReading(box.dir + "/gone/missing.dat"); }), 76);
    EXPECT_EQ(failureOf([&] { platform::openForReading(box.levels + "dir.dat"); }), 75);
}

TEST(TextFileRead, WithoutReadPermission) {
    vt::Sandbox box;
    const std::string path = box.levels + "locked.dat";
    box.writeFile("levels/locked.dat", " 0  0  0 \r\n");
    ::chmod(path.c_str(), 0);
    if (::access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions are not enforced for this user";
    EXPECT_EQ(failureOf([&] { platform::openForReading(path); }), 70);
}

TEST(TextFileWrite, ReplacesKeepingTheModeAndLeavesNothingElse) {
    vt::Sandbox box;
    const std::string path = box.levels + "a.dat";
    box.writeFile("levels/a.dat", "old contents that are longer");
    ::chmod(path.c_str(), 0640);
    platform::writeFileAtomically(path, "new\r\n");
    EXPECT_EQ(box.readFile("levels/a.dat"), "new\r\n");
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"a.dat"});
}

TEST(TextFileWrite, NewFileFollowsTheUmask) {
    vt::Sandbox box;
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
    EXPECT_TRUE(fs::is_directory(box.levels + "dir.dat"));
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"dir.dat"});
}

TEST(TextFileWrite, ReadOnlyTargetStaysAsItWas) {
    vt::Sandbox box;
    const std::string path = box.levels + "ro.dat";
    box.writeFile("levels/ro.dat", "kept");
    ::chmod(path.c_str(), 0444);
    if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions are not enforced for this user";
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(path, "new"); }), 70);
    EXPECT_EQ(box.readFile("levels/ro.dat"), "kept");
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"ro.dat"});
}

}  // namespace
