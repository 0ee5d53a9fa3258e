// Recovery copies: however a run ends, its unsaved level can be taken up by
// the next run with --recover, and saved as the ended run would have saved it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string edits = "\"r\" Left*8 Down*2 \"r\" Right*3 \"j\" \"e\" Left \"7\" Esc ";
const std::string saveAs1 = "\"s\" \"1\" Enter Esc";

std::string savedByEditsAlone() {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, edits + saveAs1);
    EXPECT_EQ(run.status, 0) << run.err;
    return box.readLevel("1");
}

std::vector<std::string> recoveryCopies(const vt::Sandbox& box) {
    std::vector<std::string> copies;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(box.state + "/vexoedit", ec))
        if (e.path().filename().string().rfind("recovery-", 0) == 0) copies.push_back(e.path().string());
    return copies;
}

// The headless runner started in the background.
struct Background {
    pid_t pid = -1;
    Background(const vt::Sandbox& box, const std::string& script) {
        box.writeFile("script.keys", script);
        pid = fork();
        if (pid == 0) {
            if (chdir(box.dir.c_str()) != 0) _exit(127);
            setenv("XDG_STATE_HOME", box.state.c_str(), 1);
            std::freopen("/dev/null", "w", stderr);
            execl(VEXO_HEADLESS_BIN, VEXO_HEADLESS_BIN, "script.keys", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Background() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    int endWith(int signal) {
        kill(pid, signal);
        int raw = 0;
        waitpid(pid, &raw, 0);
        pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
};

bool recoveryAppears(const vt::Sandbox& box) {
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(20ms))
        if (!recoveryCopies(box).empty()) return true;
    return false;
}

bool saysUnsavedWork(const std::string& err) {
    return std::regex_match(err, std::regex("unsaved work from [0-2][0-9]:[0-5][0-9]: vexoedit-headless --recover SCRIPT\n"));
}

TEST(Recovery, EveryEndTheRunControlsKeepsTheLevelForRecover) {
    const std::string expected = savedByEditsAlone();
    // The end of the script, Esc, the end at a question and in the property editor.
    for (const char* end : {"", "Esc", "\"s\" \"1\"", "\"e\""}) {
        vt::Sandbox box;
        EXPECT_EQ(vt::runHeadless(box, edits + end).status, 0) << end;
        ASSERT_EQ(recoveryCopies(box).size(), 1u) << end;
        // A run that does not take the copy up says it is there and leaves it.
        vt::Run next = vt::runHeadless(box, "Esc");
        EXPECT_TRUE(saysUnsavedWork(next.err)) << next.err;
        ASSERT_EQ(recoveryCopies(box).size(), 1u) << end;

        vt::Run recovered = vt::runHeadless(box, saveAs1, "--recover");
        EXPECT_EQ(recovered.status, 0) << recovered.err;
        EXPECT_EQ(recovered.err, "");
        EXPECT_EQ(box.readLevel("1"), expected) << end;
        EXPECT_TRUE(recoveryCopies(box).empty()) << end << ": saved, so the copy it took up goes";
    }
}

TEST(Recovery, TheRecoveredLevelIsShownAndModifiedUntilSaved) {
    vt::Sandbox box;
    vt::Run ended = vt::runHeadless(box, edits + "Esc");
    vt::Run shown = vt::runHeadless(box, "Esc", "--recover");
    EXPECT_EQ(shown.pixel(240, 250), 9);  // the box, drawn on a cleared page
    EXPECT_EQ(shown.pixel(320, 240), 7);  // the cursor at its start
    // Quitting again without a save keeps the work.
    EXPECT_EQ(recoveryCopies(box).size(), 1u);
    vt::Run again = vt::runHeadless(box, saveAs1, "--recover");
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(box.readLevel("1"), savedByEditsAlone());
}

TEST(Recovery, SigtermEndsTheRunAsEscDoes) {
    vt::Sandbox box;
    Background run(box, edits + "\"s\" \"2\" Enter \"p\" @wait 60000");
    // The save of level 2 comes before the wait; the level is modified again after it.
    for (auto until = std::chrono::steady_clock::now() + 20s;
         !box.exists("levels/level2.dat") && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(run.endWith(SIGTERM), 128 + SIGTERM);
    ASSERT_EQ(recoveryCopies(box).size(), 1u);

    vt::Sandbox reference;
    vt::runHeadless(reference, edits + "\"s\" \"2\" Enter \"p\" \"s\" \"1\" Enter");
    vt::runHeadless(box, saveAs1, "--recover");
    EXPECT_EQ(box.readLevel("1"), reference.readLevel("1"));
}

TEST(Recovery, APauseWritesTheCopySoThatEvenSigkillLosesNothing) {
    vt::Sandbox box;
    Background run(box, edits + "@wait 60000");
    ASSERT_TRUE(recoveryAppears(box));
    run.endWith(SIGKILL);
    vt::Run recovered = vt::runHeadless(box, saveAs1, "--recover");
    EXPECT_EQ(box.readLevel("1"), savedByEditsAlone());
}

TEST(Recovery, NoCopyWhenNothingIsUnsaved) {
    vt::Sandbox box;
    for (const std::string& script : {std::string("@wait 1200 Up Esc"), edits + "\"s\" \"1\" Enter @wait 1200 Esc",
                                      edits + "\"n\" Esc"}) {
        vt::Run run = vt::runHeadless(box, script);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "") << script;
        EXPECT_TRUE(recoveryCopies(box).empty()) << script;
    }
}

TEST(Recovery, AMissingOrDamagedCopyIsSaidAndLevel999Opens) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 0  1  0 ", " 1  100  100 "}));
    vt::Run none = vt::runHeadless(box, "Esc", "--recover");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "vexoedit: no recovery copy of unsaved work for this install directory\n");
    EXPECT_EQ(none.pixel(103, 100), 14);
    vt::runHeadless(box, edits + "Esc");
    ASSERT_EQ(recoveryCopies(box).size(), 1u);
    const std::string copy = recoveryCopies(box)[0];
    std::string bytes = box.readFile(copy.substr(box.dir.size() + 1));
    fs::resize_file(copy, bytes.size() / 2);

    vt::Run run = vt::runHeadless(box, "Esc", "--recover");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "vexoedit: the recovery copy " + copy + " is damaged; it is left as it is and not used\n");
    EXPECT_EQ(run.pixel(103, 100), 14);  // level 999 instead
    EXPECT_EQ(recoveryCopies(box).size(), 1u);
}

TEST(Recovery, ACopyThatCannotBeWrittenIsSaidOnceAndEditingGoesOn) {
    vt::Sandbox box;
    box.writeFile("state", "a file where the state directory would be");
    vt::Run run = vt::runHeadless(box, edits + "@wait 1100 \"j\" @wait 1100 \"s\" \"1\" Enter \"c\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "vexoedit: unsaved work cannot be kept in a recovery copy (error 76)\n"
                       "vexoedit: level1.dat is saved without a backup of the version it replaces (error 76)\n");
    EXPECT_EQ(run.at(1, 68, 8), "L 1 I 3 ");
}

}  // namespace
