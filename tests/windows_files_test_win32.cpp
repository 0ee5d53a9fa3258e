// What Windows does differently and the editor must still get right: text
// mode, replacing a file that is there, a file another program holds open,
// devices, backslash paths and %LOCALAPPDATA%.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/failure.h"
#include "platform/state_dir.h"
#include "platform/text_file.h"
#include "platform/wide_text_win32.h"
#include "tests/test_support.h"

namespace {

using vt::namesIn;

namespace fs = std::filesystem;
using vt::failureOf;

// Another program's handle on a file, with the sharing it grants.
struct Holder {
    HANDLE h;
    Holder(const std::string& path, DWORD sharing)
        : h(::CreateFileW(platform::wideOf(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~Holder() { release(); }
    void release() {
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
};

TEST(WindowsFiles, BytesGoAndComeBackAsTheyAre) {
    vt::Sandbox box;
    const std::string path = box.levels + "level1.dat";
    // CR LF, a lone CR and LF, and 0x1A, which ends a file read in text mode.
    for (const std::string& bytes : {std::string(" 1  2 \r\n 3 \r\n"), std::string("a\rb\nc\r\r\n"),
                                    std::string("before\x1A" "after\r\n", 14), std::string(70000, '\x1A')}) {
        platform::writeFileAtomically(path, bytes);
        EXPECT_EQ(box.readLevel("1"), bytes);
        EXPECT_EQ(platform::readSmallFile(path, 1 << 20), bytes);
        EXPECT_TRUE(platform::copyFileAtomically(path, path + ".copy", ""));
        EXPECT_EQ(box.readFile("levels/level1.dat.copy"), bytes);
    }
}

TEST(WindowsFiles, ASaveReplacesTheLevelThatIsThereAndLeavesNothingElse) {
    vt::Sandbox box;
    box.writeLevel("4", "old");
    platform::writeFileAtomically(box.levels + "level4.dat", "new");
    EXPECT_EQ(box.readLevel("4"), "new");
    EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"level4.dat"});
    // The headless runner over the demo's level number, twice.
    box.writeLevel("999", vt::levelText({" 0  0  0 "}));
    vt::Run run = vt::runHeadless(box, "\"j\" \"s\" \"999\" Enter \"j\" \"s\" \"999\" Enter");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(box.readLevel("999").substr(0, 11), " 0  2  0 \r\n");
}

TEST(WindowsFiles, ALevelHeldOpenByAnotherProgramIsInUseAndStaysAsItWas) {
    vt::Sandbox box;
    const std::string path = box.levels + "level2.dat";
    box.writeLevel("2", "held");
    {
        Holder game(path, FILE_SHARE_READ);  // no sharing for replacing it
        ASSERT_NE(game.h, INVALID_HANDLE_VALUE);
        EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(path, "new"); }), platform::err::fileInUse);
        EXPECT_EQ(box.readLevel("2"), "held");
        EXPECT_EQ(namesIn(box.levels), std::vector<std::string>{"level2.dat"});
    }
    // A program that lets go within moments does not fail the save.
    Holder viewer(path, FILE_SHARE_READ);
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        viewer.release();
    });
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(path, "new"); }), -1);
    letGo.join();
    EXPECT_EQ(box.readLevel("2"), "new");
    // Windows replaces no file that is open, whatever the sharing.
    Holder reader(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(path, "newer"); }), platform::err::fileInUse);
    EXPECT_EQ(box.readLevel("2"), "new");
}

TEST(WindowsFiles, DevicesAndFoldersAreNoLevels) {
    vt::Sandbox box;
    for (const std::string& odd : {std::string("NUL"), std::string("CON"), std::string("COM1"), box.levels})
        EXPECT_NE(failureOf([&] { platform::openForReading(odd); }), -1) << odd;
    EXPECT_EQ(failureOf([&] { platform::openForReading("NUL"); }), platform::err::pathFileAccess);
    EXPECT_EQ(failureOf([&] { platform::openForReading(box.levels + "missing.dat"); }), platform::err::fileNotFound);
    EXPECT_EQ(failureOf([&] { platform::openForReading(box.dir + "\\gone\\missing.dat"); }), platform::err::pathNotFound);
    EXPECT_EQ(failureOf([&] { platform::writeFileAtomically(box.dir + "\\gone\\level1.dat", "x"); }), platform::err::pathNotFound);
}

TEST(WindowsFiles, TheGamesBackslashInstallPathIsUsed) {
    vt::Sandbox box;
    std::string windowsPath = box.levels;
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    box.writeFile("config.dat", "\"" + windowsPath + "\"\r\n");
    box.writeLevel("999", vt::levelText({" 0  1  0 ", " 1  10  20 "}));
    vt::Run run = vt::runHeadless(box, "\"s\" \"5\" Enter \"j\" \"s\" \"5\" Enter");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");  // no warning that the path does not end with '/'
    EXPECT_EQ(box.readLevel("5").substr(0, 11), " 0  2  0 \r\n");
    // The backup of the first save went to %LOCALAPPDATA%.
    bool backedUp = false;
    for (const auto& e : fs::recursive_directory_iterator(box.state + "/vexoedit/backups"))
        backedUp |= e.path().filename().string().rfind("level5.dat.", 0) == 0;
    EXPECT_TRUE(backedUp);
}

TEST(WindowsFiles, StateLivesInLocalAppData) {
    vt::Sandbox box;
    std::string dir = box.state;
    for (char& c : dir)
        if (c == '/') c = '\\';
    const std::wstring before = _wgetenv(L"LOCALAPPDATA") ? _wgetenv(L"LOCALAPPDATA") : L"";
    struct Case {
        std::wstring value;
        int failure;
    };
    for (const Case& c : {Case{platform::wideOf(dir), -1}, Case{L"relative\\dir", platform::err::pathNotFound},
                          Case{L"", platform::err::pathNotFound}}) {
        ::_wputenv_s(L"LOCALAPPDATA", c.value.c_str());
        EXPECT_EQ(failureOf([] { platform::stateDirectory("backups/some-folder"); }), c.failure);
    }
    ::_wputenv_s(L"LOCALAPPDATA", platform::wideOf(dir).c_str());
    EXPECT_EQ(platform::stateDirectory(), dir + "\\vexoedit\\");
    EXPECT_EQ(platform::stateDirectory("backups/x"), dir + "\\vexoedit\\backups\\x\\");
    EXPECT_TRUE(fs::is_directory(dir + "\\vexoedit\\backups\\x"));
    ::_wputenv_s(L"LOCALAPPDATA", before.c_str());
}

TEST(WindowsFiles, UnsavedWorkComesBackWhole) {
    vt::Sandbox box;
    // Fractions and CR LF in the copy: a copy read in text mode is damaged.
    box.writeLevel("999", vt::levelText({" 1  0  0 ", " 1  10.5  20  30  40.25  0 "}));
    vt::Run left = vt::runHeadless(box, "\"j\" Esc");
    EXPECT_EQ(left.status, 0) << left.err;
    vt::Run recovered = vt::runHeadless(box, "\"s\" \"6\" Enter", "--recover");
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    EXPECT_EQ(box.readLevel("6"), vt::levelText({" 1  1  0 ", " 1  10.5  20  30  40.25  0 ", " 4  320  240  10  20 "}));
}

}  // namespace
