// Once editing has started, a failed save or load says its error and editing
// goes on with the level as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// A box placed from its lower right corner, so that a save reorders it, and a point.
const std::string edits = "\"r\" Left*8 Down*2 \"r\" Right*3 \"j\" ";

std::string savedByEditsAlone() {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, edits + "\"s\" \"1\" Enter Esc");
    EXPECT_EQ(run.status, 0) << run.err;
    return box.readLevel("1");
}

// Row r of a page text the script wrote with @text.
std::string rowOf(const vt::Sandbox& box, const std::string& file, int r) {
    vt::Run page;
    page.text = box.readFile(file);
    return page.row(r);
}

// The line that names the file, for a key ("s" or "o") and its quoted answer.
std::string fileLineOf(const vt::Sandbox& box, const std::string& keys, int number) {
    const std::map<int, std::string> words{{76, "path not found"}, {64, "bad file name"}, {62, "the file ends early"},
                                           {61, "disk full"}, {70, "permission denied"}};
    const std::size_t from = keys.find('"', 4) + 1;
    const std::string answer = keys.substr(from, keys.find('"', from) - from);
    return vt::fileLine(keys[1] == 's' ? "could not save" : "could not open", box.levels + "level" + answer + ".dat",
                        "error " + std::to_string(number) + ", " + words.at(number));
}

std::string errorLines(int number) {
    if (number == 76)
        return "Error #:  76 \nWrong install Path\nStart Vexo.exe first and configure your install Path!!\n";
    return "Some Fuckin' Error : " + std::to_string(number) + " \n";
}

// A tmpfs of 16 kB at dir, filled up; unmounted again at the end of the test.
struct FullFileSystem {
    std::string dir;
    bool mounted = false;
    explicit FullFileSystem(std::string d) : dir(std::move(d)) {
        fs::create_directory(dir);
        mounted = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k,mode=0777") == 0;
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
    }
    ~FullFileSystem() {
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    }
};

struct Case {
    const char* what;
    std::string keys;  // the failing key and its answer
    int number;
    int row;           // where the message starts
    std::function<bool(vt::Sandbox&)> setUp = [](vt::Sandbox&) { return true; };
    std::string prefix = "";  // runs the editor as another user
};

TEST(FailuresContinue, EachFailureSaysItsErrorAndTheLevelStaysAsItWas) {
    const std::string expected = savedByEditsAlone();
    const std::vector<Case> cases{
        {"a level number naming a missing directory", "\"s\" \"5/\" Enter", 76, 2},
        {"a name the file system refuses as too long", "\"s\" \"" + std::string(300, '7') + "\" Enter", 64, 2},
        {"a level file that ends early, for o", "\"o\" \"7\" Enter", 62, 1,
         [](vt::Sandbox& box) {
             box.writeLevel("7", vt::levelText({" 2  0  0 ", " 1  10  10  20  20  0 "}));
             return true;
         }},
        {"a full file system", "\"s\" \"/../full/1\" Enter", 61, 2,
         [](vt::Sandbox& box) {
             fs::create_directory(box.levels + "level");
             static std::unique_ptr<FullFileSystem> full;
             full = std::make_unique<FullFileSystem>(box.levels + "full");
             return full->mounted;
         }},
        {"a read-only level", "\"s\" \"4\" Enter", 70, 2,
         [](vt::Sandbox& box) {
             box.writeLevel("4", "kept");
             ::chmod((box.levels + "level4.dat").c_str(), 0444);
             fs::create_directory(box.state);
             for (const std::string& d : {box.dir, box.levels, box.state}) ::chmod(d.c_str(), 0777);
             return ::geteuid() != 0 || std::system("command -v setpriv >/dev/null") == 0;
         },
         ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : ""},
    };
    for (const Case& c : cases) {
        vt::Sandbox box;
        if (!c.setUp(box)) {
            std::cout << "skipped here: " << c.what << '\n';
            continue;
        }
        vt::Run run = vt::runHeadless(box, edits + c.keys + " @text failed.txt \"s\" \"1\" Enter Esc", "", c.prefix);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.err, errorLines(c.number) + fileLineOf(box, c.keys, c.number)) << c.what;
        const std::string first = rowOf(box, "failed.txt", c.row);
        if (c.number == 76) {
            EXPECT_EQ(first.substr(0, 14), "Error #:  76  ") << c.what;
            EXPECT_EQ(rowOf(box, "failed.txt", c.row + 1).substr(0, 19), "Wrong install Path ") << c.what;
        } else {
            EXPECT_EQ(first.substr(0, 24), "Some Fuckin' Error : " + std::to_string(c.number) + " ") << c.what;
        }
        EXPECT_EQ(box.readLevel("1"), expected) << c.what;
        EXPECT_EQ(run.at(1, 68, 8), "L 1 I 1 ") << c.what;
        if (c.number == 70) {
            EXPECT_EQ(box.readLevel("4"), "kept");
        }
    }
}

// The page says nothing of a level without a file; stderr names the file.
TEST(FailuresContinue, AnOpenOfALevelWithoutAFileNamesItOnStderr) {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, edits + "\"o\" \"43\" Enter \"s\" \"1\" Enter");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, vt::fileLine("could not open", box.levels + "level43.dat",
                                    "error 53, file not found; the level on the page stays"));
    EXPECT_EQ(box.readLevel("1"), savedByEditsAlone());
}

TEST(FailuresContinue, AnInstallPathThatCannotHoldFilesIs76NotSilence) {
    vt::Sandbox box;
    box.writeFile("config.dat", "\"/proc/\"\r\n");
    vt::Run run = vt::runHeadless(box, edits + "\"s\" \"1\" Enter \"x\" Esc");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, errorLines(76) + vt::fileLine("could not save", "/proc/level1.dat", "error 76, path not found"));
    EXPECT_EQ(run.at(2, 1, 14), "Error #:  76  ");
    EXPECT_EQ(run.at(1, 68, 8), "L 1 I 1 ");  // the level is still there, and keys still act
}

}  // namespace
