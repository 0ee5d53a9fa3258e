// Key scripts that come as they are typed: through a pipe, a FIFO or
// standard input, endless or slow, and what is no script at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// vexoedit-headless in the sandbox with standard input from `input` (-1: none).
pid_t spawnHeadless(const vt::Sandbox& box, const std::string& script, int input) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(box.dir.c_str()) != 0) ::_exit(126);
        ::setenv("XDG_STATE_HOME", box.state.c_str(), 1);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(input >= 0 ? input : null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        ::execl(VEXO_HEADLESS_BIN, VEXO_HEADLESS_BIN, script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

struct Ended {
    int status = -1;
    long peakKilobytes = 0;
};

Ended waitFor(pid_t child) {
    int raw = 0;
    struct rusage usage {};
    ::wait4(child, &raw, 0, &usage);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), usage.ru_maxrss};
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto until = clock_type::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (clock_type::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(ScriptStream, WhatIsNoScriptIsRefusedAtOnce) {
    vt::Sandbox box;
    fs::create_directory(box.dir + "/keys");
    const bool device = ::mknod((box.dir + "/zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
    struct Case {
        std::string script;
        int input;  // standard input from this file; -1 for none
        std::string err;
    };
    std::vector<Case> cases{{"keys", -1, "vexoedit-headless: keys is a directory, not a key script\n"}};
    const std::string notADevice = " is a device, not a key script (a file, a pipe, a FIFO or a terminal is)\n";
    if (device) {
        cases.push_back({"zero", -1, "vexoedit-headless: zero" + notADevice});
        cases.push_back({"-", ::open((box.dir + "/zero").c_str(), O_RDONLY), "vexoedit-headless: standard input" + notADevice});
    }
    for (const Case& c : cases) {
        const auto start = clock_type::now();
        const Ended ended = waitFor(spawnHeadless(box, c.script, c.input));
        EXPECT_EQ(ended.status, 2) << c.script;
        EXPECT_EQ(box.readFile("stderr.txt"), c.err);
        EXPECT_LT(clock_type::now() - start, std::chrono::seconds(10)) << c.script;
        if (c.input >= 0) ::close(c.input);
    }
    if (!device) GTEST_SKIP() << "cannot make a device node here";
}

// The keys are typed as they come, so memory stays as for a short script
// however long the stream runs; a stop signal ends it as at the end.
TEST(ScriptStream, AnEndlessPipeOfKeysRunsInBoundedMemory) {
    vt::Sandbox box;
    int empty[2], endless[2];
    ASSERT_EQ(::pipe(empty), 0);
    ::close(empty[1]);
    const Ended shortRun = waitFor(spawnHeadless(box, "-", empty[0]));
    ::close(empty[0]);
    ASSERT_EQ(shortRun.status, 0);

    ASSERT_EQ(::pipe(endless), 0);
    const pid_t child = spawnHeadless(box, "-", endless[0]);
    ::close(endless[0]);
    ::fcntl(endless[1], F_SETFL, O_NONBLOCK);
    std::string chunk;
    while (chunk.size() < 65536) chunk += "Up Down ";
    long long written = 0;
    // Three seconds at least, and on a loaded machine until enough was taken.
    const auto start = clock_type::now();
    const auto until = start + std::chrono::seconds(3), atLatest = start + std::chrono::seconds(60);
    while (clock_type::now() < until || (written <= 100000 && clock_type::now() < atLatest)) {
        const ssize_t n = ::write(endless[1], chunk.data(), chunk.size());
        if (n > 0) written += n;
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGTERM);
    const Ended ended = waitFor(child);
    ::close(endless[1]);
    EXPECT_EQ(ended.status, 128 + SIGTERM);
    EXPECT_GT(written, 100000);  // keys were taken while it ran
    EXPECT_LT(ended.peakKilobytes, shortRun.peakKilobytes + 16 * 1024) << written << " bytes written";
    RecordProperty("peak_kilobytes", static_cast<int>(ended.peakKilobytes));
    RecordProperty("bytes_taken", static_cast<int>(written));
}

// Each key runs as it arrives: the page of the first key is written while
// the writer still holds the FIFO open.
TEST(ScriptStream, ASlowFifoRunsEachKeyAsItComes) {
    vt::Sandbox box;
    const std::string fifo = box.dir + "/keys.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = spawnHeadless(box, fifo, -1);
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string first = "\"j\" @text first.txt ";
    ASSERT_EQ(::write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    EXPECT_TRUE(waitUntil([&] { return box.readFile("first.txt").find("L 0 I 1") != std::string::npos; }, 20));
    const std::string rest = "\"c\" @text second.txt";
    ASSERT_EQ(::write(writer, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    ::close(writer);
    EXPECT_EQ(waitFor(child).status, 0);
    EXPECT_NE(box.readFile("second.txt").find("L 0 I 2"), std::string::npos);
}

// A mistake that comes through a pipe ends the run there: what came before
// it has run, nothing of it or after it does.
TEST(ScriptStream, AMistakeInAPipeStopsTheKeysThere) {
    vt::Sandbox box;
    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    const std::string script = "\"j\" @text before.txt\nUp Sideways \"s1\" Enter";
    ASSERT_EQ(::write(keys[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(keys[1]);
    const Ended ended = waitFor(spawnHeadless(box, "-", keys[0]));
    ::close(keys[0]);
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(box.readFile("stderr.txt"), "-:2:4: unknown key 'Sideways' (text is typed in quotes: \"Sideways\")\n");
    EXPECT_NE(box.readFile("before.txt").find("L 0 I 1"), std::string::npos);
    EXPECT_FALSE(box.exists("levels/level1.dat"));
}

}  // namespace
