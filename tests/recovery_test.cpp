// Recovery copies: however a run ends, its unsaved level can be taken up by
// the next run with --recover, and saved as the ended run would have saved it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <regex>
#include <thread>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The level under test: two "r" keys set a box's opposite corners and "j" adds a point. The cursor
// starts at x 320, y 240, so eight Lefts bring it to x 240, where a later test finds the box's
// edge. In the property editor Left steps from the first field round to the last, where the 7 is
// typed.
const std::string edits = "\"r\" Left*8 Down*2 \"r\" Right*3 \"j\" \"e\" Left \"7\" Esc ";
const std::string saveAs1 = "\"s\" \"1\" Enter Esc";

// What a recovered save has to equal byte for byte: the same keys in a sandbox of their own, with
// no recovery in between. A failed run is recorded as a failure here, but the text is still
// returned.
std::string savedByEditsAlone() {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, edits + saveAs1);
    EXPECT_EQ(run.status, 0) << run.err;
    return box.readLevel("1");
}

// The full paths of the copies, in whatever order the directory gives them, so taking the first is
// only definite while there is one.
std::vector<std::string> recoveryCopies(const vt::Sandbox& box) {
    std::vector<std::string> copies;
    // With an error code the iterator does not throw for a state directory that is not there yet;
    // the loop then runs zero times and the answer is no copies.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(box.state + "/vexoedit", ec))
        if (e.path().filename().string().rfind("recovery-", 0) == 0) copies.push_back(e.path().string());
    return copies;
}

// The headless runner started in the background; its stderr goes to
// `name`.err, when a name is given.
struct Background {
    // Stays -1 while there is no child to signal or wait for; the destructor looks at this.
    pid_t pid = -1;
    Background(const vt::Sandbox& box, const std::string& script, const std::string& name = "script",
               const char* option = nullptr) {
        // Written before the fork, so the child cannot look for its script too early.
        box.writeFile(name + ".keys", script);
        pid = fork();
        if (pid == 0) {
            // The child leaves through _exit on failure, as a plain exit would run the test
            // program's own exit handlers and flush its buffers a second time. Status 127 marks a
            // directory change or an exec that failed.
            if (chdir(box.dir.c_str()) != 0) _exit(127);
            // Set after the fork, so only the child's environment changes. It makes the run keep
            // its copies where recoveryCopies looks for them.
            setenv("XDG_STATE_HOME", box.state.c_str(), 1);
            std::freopen((name + ".err").c_str(), "w", stderr);
            const std::string keys = name + ".keys";
            if (option)
                execl(VEXO_HEADLESS_BIN, VEXO_HEADLESS_BIN, option, keys.c_str(), static_cast<char*>(nullptr));
            else
                execl(VEXO_HEADLESS_BIN, VEXO_HEADLESS_BIN, keys.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // Runs also when an ASSERT leaves a test early, so a script waiting 60 seconds does not
    // outlive it. SIGKILL cannot be caught, so the wait that follows ends. Each test declares its
    // sandbox first, which means the child is gone before the sandbox is destroyed.
    ~Background() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Gives the exit status, or 128 plus the signal's number in the shell's manner. A run that
    // SIGTERM (15) kills and one that exits with 143 therefore look alike to the caller.
    int endWith(int signal) {
        kill(pid, signal);
        int raw = 0;
        waitpid(pid, &raw, 0);
        // The child has been waited for and its number may be given to another process, so the
        // destructor must not signal it again.
        pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
};

// Looks every 20 ms for up to 20 seconds, and returns as soon as at least the wanted number is
// there. False means the time ran out; callers assert on it, since their next steps need the copy.
bool recoveryAppears(const vt::Sandbox& box, std::size_t copies = 1) {
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(20ms))
        if (recoveryCopies(box).size() >= copies) return true;
    return false;
}

bool saysUnsavedWork(const std::string& err) {
    // regex_match has to cover the whole text, so a second message or a missing newline fails as
    // well.
    return std::regex_match(err, std::regex("unsaved work from [0-2][0-9]:[0-5][0-9]: vexoedit-headless --recover SCRIPT\n"));
}

TEST(Recovery, EveryEndTheRunControlsKeepsTheLevelForRecover) {
    // In the third ending the script stops before Enter, so the question is never answered and
    // level 1 is not written; the work is as unsaved as in the others.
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

        // No edits here: whatever this run saves can only have come from the copy.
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
    // The work has now gone through two copies, the second one written by a run that changed
    // nothing itself, and must still save to the same bytes.
    vt::Run again = vt::runHeadless(box, saveAs1, "--recover");
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(box.readLevel("1"), savedByEditsAlone());
}

TEST(Recovery, SigtermEndsTheRunAsEscDoes) {
    vt::Sandbox box;
    // Level 2 is saved and the level modified again; the page's text, written
    // once the key after the save is done, says the run has reached the wait.
    Background run(box, edits + "\"s\" \"2\" Enter \"p\" @text waiting.txt @wait 60000");
    for (auto until = std::chrono::steady_clock::now() + 60s;
         !box.exists("waiting.txt") && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(5ms);
    // If the run never got to its wait, its own stderr is shown as the reason.
    ASSERT_TRUE(box.exists("waiting.txt")) << box.readFile("script.err");
    EXPECT_EQ(run.endWith(SIGTERM), 128 + SIGTERM);
    // Level 2 was saved, so this copy exists only because of the "p" after it.
    ASSERT_EQ(recoveryCopies(box).size(), 1u);

    vt::Sandbox reference;
    // The reference takes the same path, the save as level 2 included, so the two files can differ
    // only by what recovery did.
    vt::runHeadless(reference, edits + "\"s\" \"2\" Enter \"p\" \"s\" \"1\" Enter");
    vt::runHeadless(box, saveAs1, "--recover");
    EXPECT_EQ(box.readLevel("1"), reference.readLevel("1"));
}

TEST(Recovery, APauseWritesTheCopySoThatEvenSigkillLosesNothing) {
    vt::Sandbox box;
    Background run(box, edits + "@wait 60000");
    ASSERT_TRUE(recoveryAppears(box));
    // The run gets no chance to act on this signal, so the copy has to be complete on disk from
    // the pause alone.
    run.endWith(SIGKILL);
    vt::Run recovered = vt::runHeadless(box, saveAs1, "--recover");
    EXPECT_EQ(box.readLevel("1"), savedByEditsAlone());
}

TEST(Recovery, NoCopyWhenNothingIsUnsaved) {
    vt::Sandbox box;
    // Three ways to have nothing unsaved: no edit at all, a pause after a save, and leaving a
    // saved level by "n" and "o". Each wait is as long as the ones that do produce a copy in the
    // tests with unsaved work.
    for (const std::string& script : {std::string("@wait 1200 Up Esc"), edits + "\"s\" \"1\" Enter @wait 1200 Esc",
                                      edits + "\"s\" \"1\" Enter \"n\" \"o\" \"1\" Enter Esc"}) {
        vt::Run run = vt::runHeadless(box, script);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "") << script;
        EXPECT_TRUE(recoveryCopies(box).empty()) << script;
    }
}

TEST(Recovery, WorkLeftByNOrOIsKeptForRecover) {
    // What a save right before "n" or "o" would have written: the edits, a
    // pause (the copy is written) and one more point.
    vt::Sandbox reference;
    vt::runHeadless(reference, edits + "\"j\" " + saveAs1);
    for (const char* leave : {"\"n\"", "\"o\" \"5\" Enter"}) {
        vt::Sandbox box;
        box.writeLevel("5", vt::levelText({" 0  0  0 "}));
        // The second "j" comes after the pause, so the copy on disk is one point behind when the
        // level is left. The comparison below holds only if leaving brings it up to date.
        vt::Run left = vt::runHeadless(box, edits + "@wait 1200 \"j\" " + leave + " @wait 1200 Esc");
        EXPECT_EQ(left.status, 0) << left.err;
        EXPECT_EQ(left.err, "") << leave;
        ASSERT_EQ(recoveryCopies(box).size(), 1u) << leave << ": the new level has no copy of its own";

        vt::Run next = vt::runHeadless(box, "Esc");
        EXPECT_TRUE(saysUnsavedWork(next.err)) << leave << ": " << next.err;
        vt::Run recovered = vt::runHeadless(box, saveAs1, "--recover");
        EXPECT_EQ(recovered.err, "") << leave;
        EXPECT_EQ(box.readLevel("1"), reference.readLevel("1")) << leave;
    }
}

// Undo of "n" or "o" brings the work back, and with it the copy that the key
// set aside: one copy of the work is left, and none once the work is saved.
TEST(Recovery, UndoOfNOrOTakesItsCopyBack) {
    vt::Sandbox reference;
    vt::runHeadless(reference, edits + saveAs1);
    struct Case {
        std::string keys;
        std::size_t copies;
    };
    // Redo leaves the work a second time and so must set its copy aside again. In the fourth case
    // the pause gives the new level a copy too; the first Undo takes back "c", the second "n", and
    // one copy remains.
    for (const Case& c : std::vector<Case>{{"\"n\" Undo Esc", 1},
                                           {"\"o\" \"5\" Enter Undo Esc", 1},
                                           {"\"n\" Undo Redo Esc", 1},
                                           {"\"n\" \"c\" @wait 1200 Undo Undo Esc", 1},  // the new level's copy goes
                                           {"\"n\" Undo \"s\" \"3\" Enter Esc", 0}}) {
        vt::Sandbox box;
        box.writeLevel("5", vt::levelText({" 0  0  0 "}));
        vt::Run run = vt::runHeadless(box, edits + c.keys);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(recoveryCopies(box).size(), c.copies) << c.keys;
        if (c.copies == 0) {
            // The level number is not part of the comparison: level 3 here and level 1 of the
            // reference should hold the same bytes.
            EXPECT_EQ(box.readLevel("3"), reference.readLevel("1"));
            continue;
        }
        vt::Run recovered = vt::runHeadless(box, saveAs1, "--recover");
        EXPECT_EQ(recovered.err, "") << c.keys;
        EXPECT_EQ(box.readLevel("1"), reference.readLevel("1")) << c.keys;
    }
}

// What --recover=list says of each copy, by id.
std::map<std::string, std::string> listed(const vt::Sandbox& box) {
    vt::Run list = vt::runHeadless(box, "", "--recover=list");
    EXPECT_EQ(list.status, 0) << list.err;
    std::map<std::string, std::string> lines;
    std::istringstream in(list.out);
    // The id is the text before the first space. An empty list gives an empty map.
    for (std::string line; std::getline(in, line);) lines[line.substr(0, line.find(' '))] = line;
    return lines;
}

TEST(Recovery, ALiveRunsCopyIsNeitherOfferedNorTouchedByAnother) {
    vt::Sandbox box;
    Background live(box, edits + "\"j\" @wait 60000", "live");
    ASSERT_TRUE(recoveryAppears(box));
    const std::string copy = recoveryCopies(box)[0];
    // readFile takes a path inside the sandbox, so the directory and the slash after it are cut
    // off. These bytes are compared again once the second run has written its own copy.
    const std::string held = box.readFile(copy.substr(box.dir.size() + 1));
    vt::Run plain = vt::runHeadless(box, "Esc");
    EXPECT_EQ(plain.err, "") << "a live run's copy is no unsaved work";
    EXPECT_TRUE(listed(box).empty());

    // Started while the first lives, it finds nothing to take up and keeps its own copy.
    Background second(box, "\"c\" \"c\" \"c\" @wait 60000", "second", "--recover");
    ASSERT_TRUE(recoveryAppears(box, 2));
    EXPECT_EQ(box.readFile("second.err"), "vexoedit: no recovery copy of unsaved work for this install directory\n");
    EXPECT_EQ(box.readFile(copy.substr(box.dir.size() + 1)), held);
    // Both are killed outright, so their copies now belong to ended runs and the list has to offer
    // them.
    live.endWith(SIGKILL);
    second.endWith(SIGKILL);

    // Both kept what they had; the first run's state comes back whole.
    const auto copies = listed(box);
    ASSERT_EQ(copies.size(), 2u);
    std::string first;
    for (const auto& [id, line] : copies) {
        EXPECT_TRUE(std::regex_search(line, std::regex("  level 999  boxes (1  points 2|0  points 3)  vexoedit-headless$")))
            << line;
        // The first run has one box and two points, from the edits and the extra "j"; the second
        // has no box and the three points of its "c" keys. The box count therefore tells which id
        // is the first run's.
        if (line.find("boxes 1") != std::string::npos) first = id;
    }
    vt::Sandbox reference;
    vt::runHeadless(reference, edits + "\"j\" " + saveAs1);
    vt::Run recovered = vt::runHeadless(box, saveAs1, "--recover=" + first);
    EXPECT_EQ(recovered.err, "");
    EXPECT_EQ(box.readLevel("1"), reference.readLevel("1"));
}

TEST(Recovery, TheListNamesEveryCopyAndAnIdTakesThatOne) {
    vt::Sandbox box;
    // Three ended runs: one point, two points, three points; the newest is then damaged.
    for (const char* points : {"\"c\"", "\"c\" \"c\"", "\"c\" \"c\" \"c\""}) {
        vt::runHeadless(box, std::string(points) + " Esc");
        // Sets the ends of the runs apart in time, since the plain --recover below depends on
        // which copy is newest.
        std::this_thread::sleep_for(20ms);
    }
    std::map<std::string, std::string> byPoints;
    // Skips the 7 characters of "points " and takes one digit, so "points 2" is filed under "2".
    // This is done before the damage, because a damaged copy's line has no counts.
    for (const auto& [id, line] : listed(box)) byPoints[line.substr(line.find("points ") + 7, 1)] = id;
    ASSERT_EQ(byPoints.size(), 3u);
    const std::string damaged = box.state + "/vexoedit/recovery-" + byPoints["3"] + ".txt";
    fs::resize_file(damaged, fs::file_size(damaged) / 2);

    const auto lines = listed(box);
    ASSERT_EQ(lines.size(), 3u);
    const std::string when = R"(  20\d\d-\d\d-\d\d [0-2]\d:[0-5]\d  )";
    EXPECT_TRUE(std::regex_match(lines.at(byPoints["1"]), std::regex(byPoints["1"] + when + "level 999  boxes 0  points 1  vexoedit-headless")))
        << lines.at(byPoints["1"]);
    EXPECT_TRUE(std::regex_match(lines.at(byPoints["3"]), std::regex(byPoints["3"] + when + "level 999  damaged")))
        << lines.at(byPoints["3"]);

    // An id takes that copy; plain --recover the newest intact one; a damaged one is refused.
    vt::Run first = vt::runHeadless(box, "\"s\" \"1\" Enter", "--recover=" + byPoints["1"]);
    EXPECT_EQ(first.err, "");
    // The first 11 characters are the header line with its line end: no boxes, one point.
    EXPECT_EQ(box.readLevel("1").substr(0, 11), " 0  1  0 \r\n");
    // Copy 3 is damaged and copy 1 was saved and removed by the run before, so the newest intact
    // one is the copy with two points.
    vt::Run newest = vt::runHeadless(box, "\"s\" \"2\" Enter", "--recover");
    EXPECT_EQ(newest.err, "");
    EXPECT_EQ(box.readLevel("2").substr(0, 11), " 0  2  0 \r\n");
    vt::Run refused = vt::runHeadless(box, "Esc", "--recover=" + byPoints["3"]);
    EXPECT_EQ(refused.err, "vexoedit: the recovery copy " + damaged + " is damaged; it is left as it is and not used\n");
    vt::Run unknown = vt::runHeadless(box, "Esc", "--recover=20000101-000000-1");
    EXPECT_EQ(unknown.err, "vexoedit: no recovery copy 20000101-000000-1 of unsaved work for this install directory\n");
    EXPECT_EQ(listed(box).size(), 1u) << "the taken copies were saved, so they are gone";
}

TEST(Recovery, TheNewestFiftyCopiesYoungerThanThirtyDaysStay) {
    vt::Sandbox box;
    fs::create_directories(box.state + "/vexoedit");
    const std::time_t now = std::time(nullptr);
    // One entry of a copy: name and length in bytes, then the value on its own line. For example,
    // level 7 becomes "level 1", newline, "7", newline.
    auto field = [](const std::string& name, const std::string& value) {
        return name + " " + std::to_string(value.size()) + "\n" + value + "\n";
    };
    // 55 copies an hour apart, and one of 31 days ago.
    for (int i = 0; i <= 55; ++i) {
        // Copies 0 to 54 are at most 54 hours old, well within thirty days, so among them only the
        // number decides. The files are all written now, with copy 0 first, so their age has to
        // come from the time entry and not from the file's own date.
        const std::time_t t = i == 55 ? now - 31 * 24 * 3600 : now - i * 3600;
        box.writeFile("state/vexoedit/recovery-copy" + std::to_string(i) + ".txt",
                      "vexoedit recovery copy\n" + field("install", box.levels) + field("level", std::to_string(i)) +
                          field("file", vt::levelText({" 0  0  0 "})) + field("time", std::to_string(t)));
    }
    vt::Run run = vt::runHeadless(box, "Esc");
    EXPECT_EQ(run.status, 0);
    std::set<std::string> kept;
    for (const std::string& c : recoveryCopies(box)) kept.insert(fs::path(c).filename().string());
    EXPECT_EQ(kept.size(), 50u);
    // Copy 49 is the fiftieth newest and stays; copy 50 is the first one too many.
    EXPECT_TRUE(kept.contains("recovery-copy0.txt") && kept.contains("recovery-copy49.txt"));
    EXPECT_FALSE(kept.contains("recovery-copy50.txt") || kept.contains("recovery-copy55.txt"));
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
    // Half the length cuts the copy off in the middle, as an interrupted write might.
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
    // Two pauses find unsaved work and neither can keep it, yet the first message stands once. The
    // comparison is exact, so a repeat at the second pause would fail here.
    EXPECT_EQ(run.err, "vexoedit: unsaved work cannot be kept in a recovery copy (error 76)\n"
                       "vexoedit: level1.dat is saved without a backup of the version it replaces (error 76)\n");
    EXPECT_EQ(run.at(1, 68, 8), "L 1 I 3 ");
}

}  // namespace
