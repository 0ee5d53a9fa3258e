// The window front end as a user meets it: a private X server, keys typed
// into the real vexoedit, and what it shows and saves compared with what the
// headless runner does for the same keys.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/shared/page_image.h"
#include "platform/page.h"
#include "tests/test_support.h"

namespace {

using namespace std::chrono_literals;

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Output of a shell command; empty when it fails.
std::string capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return pclose(p) == 0 ? out : std::string{};
}

// A child process that is stopped if the test leaves it running.
struct Child {
    pid_t pid = -1;
    int stopSignal = SIGKILL;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid > 0) {
            kill(pid, stopSignal);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit status, or nothing when it is still running after `patience`.
    std::optional<int> exitStatus(std::chrono::milliseconds patience) {
        if (pid <= 0) return std::nullopt;
        auto until = std::chrono::steady_clock::now() + patience;
        int raw = 0;
        while (waitpid(pid, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
};

// An X server of our own on a display it picks itself.
struct PrivateX {
    Child server;
    std::string display;  // ":N", empty when it did not start

    PrivateX() {
        server.stopSignal = SIGTERM;  // so that it removes its socket and lock file
        int fds[2];
        if (pipe(fds) != 0) return;
        server.pid = fork();
        if (server.pid == 0) {
            close(fds[0]);
            std::freopen("/dev/null", "w", stderr);
            std::string fd = std::to_string(fds[1]);
            // -noreset: a keyboard layout set before the editor connects stays.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd waiting{fds[0], POLLIN, 0};
        char c;
        while (poll(&waiting, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }

    // A command line run against this display.
    std::string run(const std::string& command) const { return "DISPLAY=" + display + " " + command; }
};

// vexoedit started in the sandbox on the private display.
void launch(Child& editor, const PrivateX& x, const vt::Sandbox& box, const char* option = nullptr) {
    editor.pid = fork();
    if (editor.pid == 0) {
        if (chdir(box.dir.c_str()) != 0) _exit(127);
        setenv("DISPLAY", x.display.c_str(), 1);
        setenv("XDG_STATE_HOME", box.state.c_str(), 1);
        std::freopen("stdout.txt", "w", stdout);
        std::freopen("stderr.txt", "w", stderr);
        execl(VEXO_WINDOW_BIN, VEXO_WINDOW_BIN, option, static_cast<char*>(nullptr));
        _exit(127);
    }
}

// The editor's window, focused for typing; empty when it never appeared.
std::string focusedWindow(const PrivateX& x) {
    std::string id = capture(x.run("timeout 20 xdotool search --sync --onlyvisible --name '^vexoedit'"));
    id = id.substr(0, id.find('\n'));
    if (id.empty() || std::system(x.run("timeout 20 xdotool windowfocus --sync " + id).c_str()) != 0) return "";
    return id;
}

bool type(const PrivateX& x, const std::string& keys) {
    return std::system(x.run("xdotool key --delay 30 " + keys).c_str()) == 0;
}

// Xlib's XClientMessageEvent inside its XEvent union, whose layout has not
// changed in decades; libX11 is loaded at run time, so the tests need
// neither its headers nor a link to it.
struct ClientMessageEvent {
    int type;
    unsigned long serial;
    int sendEvent;
    void* display;
    unsigned long window, messageType;
    int format;
    long data[5];
};
union XEvent {
    ClientMessageEvent client;
    long pad[24];
};
constexpr int clientMessage = 33;

// Asks the window to close, as a window manager does for its close button.
bool requestClose(const PrivateX& x, const std::string& window) {
    void* lib = dlopen("libX11.so.6", RTLD_NOW);
    if (!lib) return false;
    auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(lib, "XInternAtom"));
    auto sendEvent = reinterpret_cast<int (*)(void*, unsigned long, int, long, XEvent*)>(dlsym(lib, "XSendEvent"));
    auto closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(lib, "XCloseDisplay"));
    void* d = openDisplay && internAtom && sendEvent && closeDisplay ? openDisplay(x.display.c_str()) : nullptr;
    bool sent = false;
    if (d) {
        XEvent e{};
        e.client.type = clientMessage;
        e.client.window = std::stoul(window);
        e.client.messageType = internAtom(d, "WM_PROTOCOLS", 0);
        e.client.format = 32;
        e.client.data[0] = static_cast<long>(internAtom(d, "WM_DELETE_WINDOW", 0));
        e.client.data[1] = 0;  // CurrentTime
        sent = sendEvent(d, e.client.window, 0, 0, &e) != 0;
        closeDisplay(d);  // flushes the request
    }
    dlclose(lib);
    return sent;
}

constexpr std::uint8_t notAColour = 255;

// The window's picture brought back to page pixels: each page pixel must be a
// uniform square of one palette colour, else it reads as notAColour.
std::vector<std::uint8_t> shownPage(const PrivateX& x, const std::string& window) {
    std::string xwd = capture(x.run("xwd -silent -id " + window));
    auto word = [&](std::size_t i) {
        auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(xwd[4 * i + k])); };
        return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    };
    // Xvfb at depth 24 gives 32-bit pixels of a TrueColor visual.
    if (xwd.size() < 100 || word(11) != 32 || word(14) != 0xFF0000 || word(15) != 0xFF00 || word(16) != 0xFF) return {};
    std::uint32_t headerSize = word(0), width = word(4), height = word(5), lsbFirst = word(7) == 0;
    std::uint32_t bytesPerLine = word(12), colours = word(19);
    std::size_t data = headerSize + 12 * colours;
    if (xwd.size() < data + std::size_t{bytesPerLine} * height) return {};
    auto rgbAt = [&](std::uint32_t px, std::uint32_t py) {
        const char* p = &xwd[data + py * bytesPerLine + 4 * px];
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(p[lsbFirst ? 3 - k : k]));
            v = v << 8 | byte;
        }
        return v & 0xFFFFFF;
    };
    std::uint32_t scale = std::min(width / 640, height / 480);
    if (scale == 0) return {};
    std::uint32_t left = (width - 640 * scale) / 2, top = (height - 480 * scale) / 2;
    std::vector<std::uint8_t> page(640 * 480, notAColour);
    for (std::uint32_t y = 0; y < 480; ++y)
        for (std::uint32_t xx = 0; xx < 640; ++xx) {
            std::uint32_t rgb = rgbAt(left + xx * scale, top + y * scale);
            bool uniform = true;
            for (std::uint32_t dy = 0; dy < scale; ++dy)
                for (std::uint32_t dx = 0; dx < scale; ++dx)
                    uniform = uniform && rgbAt(left + xx * scale + dx, top + y * scale + dy) == rgb;
            for (std::uint8_t c = 0; c < 16 && uniform; ++c)
                if (platform::palette[c] == rgb) page[y * 640 + xx] = c;
        }
    return page;
}

// Waits until the window shows `expected`; on a mismatch the last picture is
// written as PNG beside the expected one in the working directory.
::testing::AssertionResult showsPage(const PrivateX& x, const std::string& window,
                                     const std::vector<std::uint8_t>& expected, const std::string& name) {
    std::vector<std::uint8_t> shown;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
        shown = shownPage(x, window);
        if (shown == expected) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(100ms);
    }
    if (shown.size() != expected.size()) return ::testing::AssertionFailure() << "no picture of the window";
    std::size_t differing = 0;
    platform::Page actual{};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        differing += shown[i] != expected[i];
        actual.pixels[i] = shown[i] == notAColour ? 15 : shown[i];
    }
    std::string base = (std::filesystem::current_path() / ("WindowE2E-" + name)).string();
    platform::Page wanted{};
    std::copy(expected.begin(), expected.end(), wanted.pixels.begin());
    shared::writePagePng(base + "-EXPECTED.png", wanted);
    shared::writePagePng(base + "-ACTUAL.png", actual);
    return ::testing::AssertionFailure() << differing << " pixels differ from the headless page; see " << base
                                         << "-ACTUAL.png";
}

bool appears(const vt::Sandbox& box, const std::string& relative) {
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms))
        if (box.exists(relative)) return true;
    return false;
}

::testing::AssertionResult titleBecomes(const PrivateX& x, const std::string& window, const std::string& expected) {
    std::string title;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms)) {
        title = capture(x.run("xdotool getwindowname " + window));
        if (title == expected + "\n") return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the title is " << title;
}

// One step of a session: a key as xdotool names it and as a key script does.
struct Step {
    const char* xkey;
    const char* scriptKey;
    int times;
};

std::string xdotoolKeys(const std::vector<Step>& steps) {
    std::string s;
    for (const auto& step : steps)
        for (int i = 0; i < step.times; ++i) s += std::string(" ") + step.xkey;
    return s;
}

std::string scriptKeys(const std::vector<Step>& steps) {
    std::string s;
    for (const auto& step : steps)
        s += std::string(step.scriptKey) + (step.times > 1 ? "*" + std::to_string(step.times) : "") + "\n";
    return s;
}

class WindowE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(VEXO_WINDOW_BIN).empty()) GTEST_SKIP() << "built without the window front end (VEXO_WINDOW off)";
        if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed: the window front end cannot be tested here";
        for (const char* tool : {"xdotool", "xwd", "timeout"})
            ASSERT_TRUE(onPath(tool)) << tool << " is needed to drive the window (see the Makefile's packages)";
        x = std::make_unique<PrivateX>();
        ASSERT_FALSE(x->display.empty()) << "Xvfb did not start";
    }

    std::unique_ptr<PrivateX> x;
};

// A box with its extra point, a flat ellipse, the box's speed changed in the
// property editor, then saved as level 42.
const std::vector<Step> placeEditAndSave{
    {"Left", "Left", 5},  {"p", "\"p\"", 1},     {"Down", "Down", 4},     {"Right", "Right", 6}, {"p", "\"p\"", 1},
    {"Up", "Up", 2},      {"Right", "Right", 3}, {"p", "\"p\"", 1},       {"Right", "Right", 4}, {"j", "\"j\"", 1},
    {"e", "\"e\"", 1},    {"Left", "Left", 1},   {"5", "\"5\"", 1},       {"Escape", "Esc", 1},  {"s", "\"s\"", 1},
    {"4", "\"4\"", 1},    {"2", "\"2\"", 1},     {"Return", "Enter", 1},
};

TEST_F(WindowE2E, TypedSessionSavesAndShowsWhatTheHeadlessRunnerDoes) {
    vt::Sandbox reference;
    vt::Run headless = vt::runHeadless(reference, scriptKeys(placeEditAndSave));
    ASSERT_EQ(headless.status, 0) << headless.err;

    vt::Sandbox box;
    Child editor;
    launch(editor, *x, box);
    std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << "no vexoedit window appeared; its stderr: " << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, xdotoolKeys(placeEditAndSave)));

    ASSERT_TRUE(appears(box, "levels/level42.dat"));
    EXPECT_TRUE(showsPage(*x, window, headless.pixels, "session"));
    EXPECT_EQ(capture(x->run("xdotool getwindowname " + window)), "vexoedit - level 42\n");
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");

    std::string expected = vt::levelText({" 1  1  0 ", " 3  270  240  330  280  3  360  260  1005 ", " 4  400  260  10  20 "});
    EXPECT_EQ(box.readLevel("42"), expected);
    EXPECT_EQ(reference.readLevel("42"), expected);
    EXPECT_EQ(box.readFile("stderr.txt"), "");
}

// On a German keyboard Z and Y swap places: undo and redo follow the labels.
TEST_F(WindowE2E, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoByTheKeysLabels) {
    ASSERT_TRUE(onPath("setxkbmap")) << "setxkbmap is needed to give the display a German layout";
    ASSERT_EQ(std::system(x->run("setxkbmap de").c_str()), 0);
    const std::vector<Step> placing{{"Left", "Left", 3}, {"p", "\"p\"", 1}, {"Down", "Down", 4},
                                    {"p", "\"p\"", 1}, {"Right", "Right", 2}, {"c", "\"c\"", 1}};
    vt::Sandbox reference;
    vt::Run undone = vt::runHeadless(reference, scriptKeys(placing) + "Undo");
    vt::Run redone = vt::runHeadless(reference, scriptKeys(placing) + "Undo Redo");
    ASSERT_FALSE(undone.pixels == redone.pixels);

    vt::Sandbox box;
    Child editor;
    launch(editor, *x, box);
    std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << "no vexoedit window appeared; its stderr: " << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, xdotoolKeys(placing) + " ctrl+z"));
    EXPECT_TRUE(showsPage(*x, window, undone.pixels, "ctrl-z"));
    ASSERT_TRUE(type(*x, "ctrl+y"));
    EXPECT_TRUE(showsPage(*x, window, redone.pixels, "ctrl-y"));
    ASSERT_TRUE(type(*x, "ctrl+z"));
    EXPECT_TRUE(showsPage(*x, window, undone.pixels, "ctrl-z-again"));
    ASSERT_TRUE(type(*x, "ctrl+shift+z"));
    EXPECT_TRUE(showsPage(*x, window, redone.pixels, "ctrl-shift-z"));
    // The modified mark follows: saved, changed, and undone back to what was saved.
    ASSERT_TRUE(type(*x, "s 4 2 Return"));
    ASSERT_TRUE(appears(box, "levels/level42.dat"));
    EXPECT_TRUE(titleBecomes(*x, window, "vexoedit - level 42"));
    ASSERT_TRUE(type(*x, "j"));
    EXPECT_TRUE(titleBecomes(*x, window, "vexoedit - level 42 *"));
    ASSERT_TRUE(type(*x, "ctrl+z"));
    EXPECT_TRUE(titleBecomes(*x, window, "vexoedit - level 42"));
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
}

TEST_F(WindowE2E, ClosingTheWindowWhileTheLevelNumberIsAskedEndsWithoutSaving) {
    const std::vector<Step> asking{{"Right", "Right", 2}, {"p", "\"p\"", 1}, {"s", "\"s\"", 1}, {"4", "\"4\"", 1}};
    vt::Sandbox reference;
    vt::Run headless = vt::runHeadless(reference, scriptKeys(asking));
    ASSERT_EQ(headless.status, 0) << headless.err;
    ASSERT_EQ(headless.at(1, 1, 13), "Levelnum:? 4 ");

    vt::Sandbox box;
    Child editor;
    launch(editor, *x, box);
    std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << "no vexoedit window appeared; its stderr: " << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, xdotoolKeys(asking)));
    ASSERT_TRUE(showsPage(*x, window, headless.pixels, "asking"));

    ASSERT_TRUE(requestClose(*x, window));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
    EXPECT_TRUE(std::filesystem::is_empty(box.levels));
}

// Waits until the window's title matches `pattern`; gives the last title.
std::string titleMatching(const PrivateX& x, const std::string& window, const std::string& pattern) {
    std::string title;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms)) {
        title = capture(x.run("xdotool getwindowname " + window));
        if (!title.empty()) title.pop_back();
        if (std::regex_match(title, std::regex(pattern))) break;
    }
    return title;
}

int recoveryCopies(const vt::Sandbox& box) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(box.state + "/vexoedit", ec))
        n += e.path().filename().string().rfind("recovery-", 0) == 0;
    return n;
}

bool recoveryCopyAppears(const vt::Sandbox& box) {
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms))
        if (recoveryCopies(box) > 0) return true;
    return false;
}

// The title marks a modified level; a window killed after a pause loses
// nothing: the next start names the copy, and --recover takes it up.
TEST_F(WindowE2E, KilledAfterAPauseTheWorkComesBackWithRecover) {
    const std::vector<Step> edits{{"Left", "Left", 5}, {"r", "\"r\"", 1}, {"Down", "Down", 3}, {"r", "\"r\"", 1},
                                  {"j", "\"j\"", 1}};
    const std::vector<Step> save{{"s", "\"s\"", 1}, {"4", "\"4\"", 1}, {"2", "\"2\"", 1}, {"Return", "Enter", 1}};
    vt::Sandbox reference;
    ASSERT_EQ(vt::runHeadless(reference, scriptKeys(edits) + scriptKeys(save)).status, 0);

    vt::Sandbox box;
    {
        Child editor;
        launch(editor, *x, box);
        std::string window = focusedWindow(*x);
        ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
        EXPECT_EQ(titleMatching(*x, window, "vexoedit - level 999"), "vexoedit - level 999");
        ASSERT_TRUE(type(*x, xdotoolKeys(edits)));
        EXPECT_EQ(titleMatching(*x, window, ".*\\*"), "vexoedit - level 999 *");
        ASSERT_TRUE(recoveryCopyAppears(box));
    }  // SIGKILL

    {
        Child editor;
        launch(editor, *x, box);
        std::string window = focusedWindow(*x);
        ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
        const std::string notice = "unsaved work from [0-2][0-9]:[0-5][0-9]: vexoedit --recover";
        EXPECT_TRUE(std::regex_match(titleMatching(*x, window, ".*recover"), std::regex("vexoedit - level 999 - " + notice)));
        ASSERT_TRUE(type(*x, "Escape"));
        EXPECT_EQ(editor.exitStatus(20s), 0);
        EXPECT_TRUE(std::regex_match(box.readFile("stderr.txt"), std::regex(notice + "\n")));
    }

    Child editor;
    launch(editor, *x, box, "--recover");
    std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    EXPECT_EQ(titleMatching(*x, window, ".*\\*"), "vexoedit - level 999 *");
    ASSERT_TRUE(type(*x, xdotoolKeys(save)));
    ASSERT_TRUE(appears(box, "levels/level42.dat"));
    EXPECT_EQ(titleMatching(*x, window, "vexoedit - level 42"), "vexoedit - level 42");
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0);
    EXPECT_EQ(box.readLevel("42"), reference.readLevel("42"));
    EXPECT_EQ(recoveryCopies(box), 0);
    EXPECT_EQ(box.readFile("stderr.txt"), "");
}

TEST_F(WindowE2E, ALostDisplayKeepsTheWork) {
    vt::Sandbox box;
    Child editor;
    launch(editor, *x, box);
    std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, "j"));
    EXPECT_EQ(titleMatching(*x, window, ".*\\*"), "vexoedit - level 999 *");
    x.reset();  // the X server goes away
    EXPECT_EQ(editor.exitStatus(20s), 1);
    ASSERT_EQ(recoveryCopies(box), 1);
    vt::runHeadless(box, "\"s\" \"1\" Enter", "--recover");
    EXPECT_EQ(box.readLevel("1"), vt::levelText({" 0  1  0 ", " 4  320  240  10  20 "}));
}

TEST_F(WindowE2E, SigtermWhileWaitingEndsAsClosingDoes) {
    vt::Sandbox box;
    Child editor;
    launch(editor, *x, box);
    std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, "j"));
    EXPECT_EQ(titleMatching(*x, window, ".*\\*"), "vexoedit - level 999 *");
    kill(editor.pid, SIGTERM);
    int raw = 0;
    ASSERT_EQ(waitpid(editor.pid, &raw, 0), editor.pid);
    editor.pid = -1;
    // Ended through its own exit, not by the signal's default action.
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGTERM);
    EXPECT_EQ(recoveryCopies(box), 1);
}

}  // namespace
