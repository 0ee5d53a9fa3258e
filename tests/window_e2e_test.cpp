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

#include "app/headless/page_text.h"
#include "app/shared/page_image.h"
#include "app/window/frame_layout.h"
#include "platform/page.h"
#include "tests/test_support.h"
#include "tests/vexolevel_support.h"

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
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1080x24", "-nolisten", "tcp",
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

// vexoedit started in `cwd` on the private display with `args`, its state
// and settings in the sandbox.
void launchIn(Child& editor, const PrivateX& x, const vt::Sandbox& box, const std::string& cwd,
              const std::vector<std::string>& args) {
    std::vector<const char*> argv{VEXO_WINDOW_BIN};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    editor.pid = fork();
    if (editor.pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(127);
        setenv("DISPLAY", x.display.c_str(), 1);
        setenv("XDG_STATE_HOME", box.state.c_str(), 1);
        setenv("XDG_CONFIG_HOME", box.settings.c_str(), 1);
        std::freopen((box.dir + "/stdout.txt").c_str(), "w", stdout);
        std::freopen((box.dir + "/stderr.txt").c_str(), "w", stderr);
        execv(VEXO_WINDOW_BIN, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
}

// vexoedit started in the sandbox, with the strip unless the option is
// --plain; value follows the option.
void launch(Child& editor, const PrivateX& x, const vt::Sandbox& box, const char* option = nullptr,
            const char* value = nullptr) {
    std::vector<std::string> args;
    for (const char* a : {option, value})
        if (a) args.push_back(a);
    launchIn(editor, x, box, box.dir, args);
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

// The window's picture as 0xRRGGBB values; empty when it could not be taken.
struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(std::uint32_t px, std::uint32_t py) const { return rgb[py * width + px]; }
};

Picture pictureOf(const PrivateX& x, const std::string& window) {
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
    Picture p{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
    for (std::uint32_t py = 0; py < height; ++py)
        for (std::uint32_t px = 0; px < width; ++px) {
            const char* b = &xwd[data + py * bytesPerLine + 4 * px];
            std::uint32_t v = 0;
            for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(b[lsbFirst ? 3 - k : k]);
            p.rgb[py * width + px] = v & 0xFFFFFF;
        }
    return p;
}

// The window's picture brought back to frame pixels (the page, and the strip
// below it unless --plain), scaled by a whole number and centred: each frame
// pixel must be a uniform square of one palette colour, else it reads as
// notAColour.
std::vector<std::uint8_t> frameOf(const Picture& p, std::uint32_t frameHeight) {
    std::uint32_t scale = std::min(p.width / 640, p.height / frameHeight);
    if (scale == 0) return {};
    std::uint32_t left = (p.width - 640 * scale) / 2, top = (p.height - frameHeight * scale) / 2;
    std::vector<std::uint8_t> frame(640 * frameHeight, notAColour);
    for (std::uint32_t y = 0; y < frameHeight; ++y)
        for (std::uint32_t xx = 0; xx < 640; ++xx) {
            std::uint32_t rgb = p.at(left + xx * scale, top + y * scale);
            bool uniform = true;
            for (std::uint32_t dy = 0; dy < scale; ++dy)
                for (std::uint32_t dx = 0; dx < scale; ++dx)
                    uniform = uniform && p.at(left + xx * scale + dx, top + y * scale + dy) == rgb;
            for (std::uint8_t c = 0; c < 16 && uniform; ++c)
                if (platform::palette[c] == rgb) frame[y * 640 + xx] = c;
        }
    return frame;
}

std::vector<std::uint8_t> shownFrame(const PrivateX& x, const std::string& window, bool plain) {
    return frameOf(pictureOf(x, window), plain ? 480 : window::fullFrameHeight);
}

// Waits until the window shows `expected`; on a mismatch the last picture is
// written as PNG beside the expected one in the working directory.
::testing::AssertionResult showsPage(const PrivateX& x, const std::string& window,
                                     const std::vector<std::uint8_t>& expected, const std::string& name) {
    std::vector<std::uint8_t> shown;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
        shown = shownFrame(x, window, true);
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

// The strip's three text rows as the window shows them.
std::vector<std::string> stripOf(const std::vector<std::uint8_t>& frame) {
    std::vector<std::string> rows;
    if (frame.size() != 640u * window::fullFrameHeight) return rows;
    for (int r = 0; r < window::stripRows; ++r)
        rows.push_back(headless::recogniseCells(frame.data(), 640, window::stripTextTop + 8 * r, window::stripColumns, 1));
    return rows;
}

// Waits until every text of `wanted` is on its strip row (0-2); gives the last frame.
std::vector<std::uint8_t> awaitStrip(const PrivateX& x, const std::string& window,
                                     const std::vector<std::pair<int, std::string>>& wanted) {
    std::vector<std::uint8_t> frame;
    std::vector<std::string> rows;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
        frame = shownFrame(x, window, false);
        rows = stripOf(frame);
        bool all = !rows.empty();
        for (const auto& [row, text] : wanted) all = all && rows[static_cast<std::size_t>(row)].find(text) != std::string::npos;
        if (all) return frame;
    }
    std::string shown;
    for (const auto& r : rows) shown += "\n  [" + r + "]";
    ADD_FAILURE() << "the strip does not show " << wanted.front().second << "...; it shows:" << shown;
    return frame;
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
    launch(editor, *x, box, "--plain");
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
    // F2 and F3 are the window's own keys, but not with --plain: they reach the editor.
    const std::vector<Step> placing{{"F2", "F2", 1}, {"F3", "F3", 1}, {"Left", "Left", 3}, {"p", "\"p\"", 1}, {"Down", "Down", 4},
                                    {"p", "\"p\"", 1}, {"Right", "Right", 2}, {"c", "\"c\"", 1}};
    vt::Sandbox reference;
    vt::Run undone = vt::runHeadless(reference, scriptKeys(placing) + "Undo");
    vt::Run redone = vt::runHeadless(reference, scriptKeys(placing) + "Undo Redo");
    ASSERT_FALSE(undone.pixels == redone.pixels);

    vt::Sandbox box;
    Child editor;
    launch(editor, *x, box, "--plain");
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
    launch(editor, *x, box, "--plain");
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
        EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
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
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
    EXPECT_EQ(box.readLevel("42"), reference.readLevel("42"));
    EXPECT_EQ(recoveryCopies(box), 0);
    EXPECT_EQ(box.readFile("stderr.txt"), "");
}

// Started with the strip on and a point of kind 4 placed, once the title
// shows the level as modified.
testing::AssertionResult startWithAPointPlaced(Child& editor, const PrivateX& x, const vt::Sandbox& box) {
    launch(editor, x, box);
    const std::string window = focusedWindow(x);
    if (window.empty()) return testing::AssertionFailure() << "no window: " << box.readFile("stderr.txt");
    if (!type(x, "j")) return testing::AssertionFailure() << "the key was not typed";
    const std::string title = titleMatching(x, window, ".*\\*");
    if (title != "vexoedit - level 999 *") return testing::AssertionFailure() << "title: " << title;
    return testing::AssertionSuccess();
}

TEST_F(WindowE2E, ALostDisplayKeepsTheWork) {
    vt::Sandbox box;
    Child editor;
    ASSERT_TRUE(startWithAPointPlaced(editor, *x, box));
    x.reset();  // the X server goes away
    EXPECT_EQ(editor.exitStatus(20s), 1);
    ASSERT_EQ(recoveryCopies(box), 1);
    vt::runHeadless(box, "\"s\" \"1\" Enter", "--recover");
    EXPECT_EQ(box.readLevel("1"), vt::levelText({" 0  1  0 ", " 4  320  240  10  20 "}));
}

TEST_F(WindowE2E, SigtermWhileWaitingEndsAsClosingDoes) {
    vt::Sandbox box;
    Child editor;
    ASSERT_TRUE(startWithAPointPlaced(editor, *x, box));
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

namespace {

// Started with the strip on; empty when no window appeared.
std::string startWithStrip(Child& editor, const PrivateX& x, const vt::Sandbox& box) {
    launch(editor, x, box);
    return focusedWindow(x);
}

int frameAt(const std::vector<std::uint8_t>& frame, int px, int py) { return frame.at(static_cast<std::size_t>(py * 640 + px)); }

// Text row r (1-60) of the page part of a frame.
std::string pageRow(const std::vector<std::uint8_t>& frame, int r) {
    return frame.empty() ? "" : headless::recogniseCells(frame.data(), 640, (r - 1) * 8, 80, 0);
}

TEST_F(WindowE2E, StripAndMarksFollowTheSession) {
    vt::Sandbox box;
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");

    auto frame = awaitStrip(*x, window, {{0, "level 999"}, {0, "x 320 y 240"}, {0, "colour 7"}, {0, "outline"},
                                         {1, "boxes 0/200 points 0/200"}, {2, "no level999.dat"}});
    ASSERT_FALSE(frame.empty());
    // The crosshair contrasts with the black page; its centre is the page's own cursor pixel.
    EXPECT_EQ(frameAt(frame, 323, 240), 15);
    EXPECT_EQ(frameAt(frame, 320, 232), 15);
    EXPECT_EQ(frameAt(frame, 320, 240), 7);

    ASSERT_TRUE(type(*x, "Right Right plus p"));
    frame = awaitStrip(*x, window, {{0, "level 999 *"}, {0, "x 340 y 240"}, {0, "colour 8"},
                                    {1, "box: 1 of 2, press at the other corner"}});
    EXPECT_EQ(frameAt(frame, (46 - 1) * 8 + 4, window::stripTextTop + 4), 8) << "the colour swatch";
    EXPECT_EQ(frameAt(frame, 343, 243), 15) << "the first corner's mark";

    ASSERT_TRUE(type(*x, "R Down Down Right p"));
    frame = awaitStrip(*x, window, {{0, "filled"}, {1, "box p: 2 of 3, press at the extra point"}});
    EXPECT_EQ(frameAt(frame, 340, 240), 10) << "the box is on the page";
    EXPECT_EQ(frameAt(frame, 347, 257), 0) << "the second corner's mark, black over the filled box";

    std::string rights;
    for (int i = 0; i < 32; ++i) rights += " Right";
    ASSERT_TRUE(type(*x, rights));
    frame = awaitStrip(*x, window, {{0, "x 670 y 260 off page"}});
    EXPECT_EQ(frameAt(frame, 639, 260), 15) << "the arrow's tip at the page's edge";
    EXPECT_EQ(frameAt(frame, 630, 260), 15);

    ASSERT_TRUE(type(*x, "p s 4 2 Return"));
    frame = awaitStrip(*x, window, {{2, "saved level42.dat "}, {1, "boxes 1/200"}});
    std::string saved = stripOf(frame).at(2);
    EXPECT_TRUE(std::regex_search(saved, std::regex("^ saved level42\\.dat [0-2][0-9]:[0-5][0-9] *$"))) << saved;
    EXPECT_EQ(stripOf(frame).at(1).find("box p"), std::string::npos);
    EXPECT_EQ(stripOf(frame).at(0).substr(0, 12), " level 42   ") << "saved: no longer modified";

    // The property editor and the level question say so; the editor has no cursor to mark.
    ASSERT_TRUE(type(*x, "e"));
    frame = awaitStrip(*x, window, {{1, "box 1 of 1, field Kind (Esc goes back)"}});
    // The arrow's head: its shaft lies on the dotted line to the box's extra point.
    EXPECT_EQ(frameAt(frame, 636, 257), 0) << "no arrow to the cursor while the property editor is up";
    ASSERT_TRUE(type(*x, "Escape o"));
    awaitStrip(*x, window, {{1, "type the level number, then Enter (Esc cancels)"}});
    ASSERT_TRUE(type(*x, "4 3 Return"));
    awaitStrip(*x, window, {{0, "level 43"}, {2, "no level43.dat: the level stays (error 53, file not found)"}});
    EXPECT_TRUE(titleBecomes(*x, window, "vexoedit - level 42 (no level43.dat)"));
    EXPECT_TRUE(box.exists("levels/level42.dat"));
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
}

TEST_F(WindowE2E, KeyCardComesAndGoesAndNoKeyReachesTheEditorMeanwhile) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 1  0  0 ", " 2  100  100  200  150  0 "}));
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    auto before = awaitStrip(*x, window, {{0, "F1 keys"}, {1, "boxes 1/200 points 0/200"}});

    ASSERT_TRUE(type(*x, "F1"));
    auto card = awaitStrip(*x, window, {{1, "key card: F1 or Esc closes it"}});
    EXPECT_NE(pageRow(card, 3).find("vexoedit keys"), std::string::npos) << pageRow(card, 3);
    EXPECT_NE(pageRow(card, 5).find("Main loop"), std::string::npos) << pageRow(card, 5);
    // The window's own keys, in the card's right column.
    for (const std::string key : {"F2    ", "F3    "}) {
        bool listed = false;
        for (int r = 6; r <= 58; ++r) listed = listed || pageRow(card, r).substr(42, key.size()) == key;
        EXPECT_TRUE(listed) << key << "is not on the card";
    }

    // n would clear the level, c place a point, Esc end the program.
    ASSERT_TRUE(type(*x, "n c Escape"));
    std::vector<std::uint8_t> after;
    for (auto until = std::chrono::steady_clock::now() + 10s; after != before && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms))
        after = shownFrame(*x, window, false);
    EXPECT_TRUE(after == before) << "the window is not back as it was before the card";
    EXPECT_FALSE(editor.exitStatus(500ms).has_value()) << "Esc closed the card, not the editor";

    ASSERT_TRUE(type(*x, "F1 F1 c"));
    awaitStrip(*x, window, {{1, "points 1/200"}});
    ASSERT_TRUE(type(*x, "Escape Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
}

// Frame pixel (fx, fy) as a point of the window, which shows the frame at
// scale 2, as an xdotool move there.
std::string to(const std::string& window, int fx, int fy) {
    return " mousemove --window " + window + " " + std::to_string(2 * fx + 1) + " " + std::to_string(2 * fy + 1);
}

bool mouse(const PrivateX& x, const std::string& actions) {
    return std::system(x.run("xdotool" + actions).c_str()) == 0;
}

std::string click(const std::string& window, int x, int y, int button = 1) {
    return to(window, x, y) + " click " + std::to_string(button);
}

// SDL drops a click that comes within 10 ms of the window taking focus, and
// under load the two come in one batch. A first click that hands the editor
// nothing uses that grace up: with --plain where the cursor starts, else on
// the strip's text, right of everything it says.
bool clickAwayFocusGrace(const PrivateX& x, const std::string& window, bool plain) {
    return mouse(x, plain ? click(window, 320, 240) : click(window, 630, window::stripTextTop + 12));
}

TEST_F(WindowE2E, ClickMovesTheCursorAsTheArrowKeysWould) {
    vt::Sandbox reference;
    vt::Run headless = vt::runHeadless(reference, "Right*8 Up*8 \"c\" \"s\" \"7\" Enter");
    ASSERT_EQ(headless.status, 0) << headless.err;

    vt::Sandbox box;
    Child editor;
    launch(editor, *x, box, "--plain");
    std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    // Page pixel (403, 163) at scale 2: the nearest cursor position is (400, 160).
    // The second click comes while the level number is asked, and does nothing.
    ASSERT_TRUE(clickAwayFocusGrace(*x, window, true));
    ASSERT_TRUE(mouse(*x, click(window, 403, 163)));
    ASSERT_TRUE(type(*x, "c s"));
    ASSERT_TRUE(mouse(*x, click(window, 100, 100)));
    ASSERT_TRUE(type(*x, "7 Return"));
    ASSERT_TRUE(appears(box, "levels/level7.dat"));
    EXPECT_TRUE(showsPage(*x, window, headless.pixels, "click"));
    EXPECT_EQ(box.readLevel("7"), reference.readLevel("7"));
    EXPECT_EQ(box.readLevel("7"), vt::levelText({" 0  1  0 ", " 1  400  160 "}));
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
}

TEST_F(WindowE2E, ErrorAtStartUpStaysOnScreenUntilAKey) {
    vt::Sandbox box;
    std::filesystem::remove(box.dir + "/config.dat");
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    auto frame = awaitStrip(*x, window, {{1, "the editor has ended: a key closes the window"},
                                         {2, "no config.dat: start it once with vexoedit --config /path/to/game/config.dat"}});
    EXPECT_EQ(pageRow(frame, 1).substr(0, 13), "Error #:  53 ");
    EXPECT_EQ(pageRow(frame, 2).substr(0, 54), "Start Vexo.exe first and configure your install Path!!");
    EXPECT_FALSE(editor.exitStatus(1s).has_value()) << "the window closed before a key";
    ASSERT_TRUE(type(*x, "space"));
    EXPECT_EQ(editor.exitStatus(20s), 1);
    EXPECT_NE(box.readFile("stderr.txt").find("vexoedit --config /path/to/game/config.dat"), std::string::npos);
}

// As a desktop menu starts it: in a directory without config.dat.
TEST_F(WindowE2E, StartedOnceWithConfigItStartsOnItFromAnyDirectory) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 0  1  0 ", " 1  400  160 "}));
    const std::string home = box.dir + "/home";
    std::filesystem::create_directory(home);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--config", "../config.dat"}, {}}) {
        Child editor;
        launchIn(editor, *x, box, home, args);
        std::string window = focusedWindow(*x);
        ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
        awaitStrip(*x, window, {{1, "points 1/200"}, {2, "loaded level999.dat"}});
        ASSERT_TRUE(type(*x, "Escape"));
        EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
        EXPECT_EQ(box.readFile("settings/vexoedit/last-config"), box.dir + "/config.dat\n");
    }
}

TEST_F(WindowE2E, SmallWindowShowsTheWholePageShrunk) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 1  0  0 ", " 2  0  0  639  479  0 "}));  // red, round the page's edge
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    ASSERT_EQ(std::system(x->run("xdotool windowsize " + window + " 500 300").c_str()), 0);

    // 640 x 518 into 500 x 300: shrunk to 0.58, the page 371 x 278 pixels;
    // the strip's tools below it have red too.
    auto reddish = [](std::uint32_t rgb) {
        // The bottom edge blends into the blue strip below it.
        int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF;
        return r > 40 && r > 2 * g + 20;
    };
    std::uint32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Picture p;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
        p = pictureOf(*x, window);
        if (p.width != 500 || p.height != 300) continue;
        x0 = p.width, y0 = p.height, x1 = 0, y1 = 0;
        for (std::uint32_t py = 0; py < 285 && py < p.height; ++py)
            for (std::uint32_t px = 0; px < p.width; ++px)
                if (reddish(p.at(px, py))) x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        if (x1 > x0 && y1 > y0 && std::abs(static_cast<int>(x1 - x0) - 370) <= 2 && std::abs(static_cast<int>(y1 - y0) - 277) <= 2) break;
    }
    ASSERT_EQ(p.width, 500u);
    ASSERT_EQ(p.height, 300u);
    EXPECT_NEAR(static_cast<int>(x1 - x0 + 1), 371, 2);
    EXPECT_NEAR(static_cast<int>(y1 - y0 + 1), 278, 2);
    EXPECT_NEAR(static_cast<int>(x0), 65, 2);
    // Every edge of the box is there: nothing of the page is cut off.
    int left = 0, right = 0, top = 0, bottom = 0;
    for (std::uint32_t py = y0; py <= y1; ++py) left += reddish(p.at(x0, py)) || reddish(p.at(x0 + 1, py)),
                                                right += reddish(p.at(x1, py)) || reddish(p.at(x1 - 1, py));
    for (std::uint32_t px = x0; px <= x1; ++px) top += reddish(p.at(px, y0)) || reddish(p.at(px, y0 + 1)),
                                                bottom += reddish(p.at(px, y1)) || reddish(p.at(px, y1 - 1));
    EXPECT_GT(left, 265);
    EXPECT_GT(right, 265);
    EXPECT_GT(top, 358);
    EXPECT_GT(bottom, 358);
    int strip = 0;  // blue below the page
    for (std::uint32_t py = y1 + 1; py < p.height; ++py)
        for (std::uint32_t px = x0; px <= x1; ++px) strip += (p.at(px, py) & 0xFF) > 2 * (p.at(px, py) >> 16 & 0xFF) + 40;
    EXPECT_GT(strip, 3000);
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
}

}  // namespace

namespace {

// Waits until the shown frame (page and strip) satisfies `holds`; gives the last frame.
template <class Holds>
std::vector<std::uint8_t> awaitFrame(const PrivateX& x, const std::string& window, Holds holds, const std::string& what) {
    std::vector<std::uint8_t> frame;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
        frame = shownFrame(x, window, false);
        if (frame.size() == 640u * window::fullFrameHeight && holds(frame)) return frame;
    }
    ADD_FAILURE() << "the window never showed " << what;
    return frame;
}

// Pixels of colour c in the page rectangle [x0, x1] x [y0, y1].
int colourIn(const std::vector<std::uint8_t>& frame, int c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) n += frameAt(frame, px, py) == c;
    return n;
}

// From (300, 240) to the cursor at (340, 270): the outline the second press would draw,
// in the colour that press gives.
TEST_F(WindowE2E, RubberBandShowsTheBoxBeforeItsSecondPress) {
    struct Tool {
        const char* key;
        int colour;
    };
    for (Tool tool : {Tool{"r", 8}, Tool{"l", 4}, Tool{"p", 10}, Tool{"d", 5}}) {
        SCOPED_TRACE(tool.key);
        vt::Sandbox box;
        Child editor;
        std::string window = startWithStrip(editor, *x, box);
        ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
        ASSERT_TRUE(type(*x, std::string("plus Left Left ") + tool.key + " Right Right Right Right Down Down Down"));
        const int c = tool.colour;
        auto band = [c](int right) {
            return [c, right](const std::vector<std::uint8_t>& f) {
                return frameAt(f, 320, 240) == c && frameAt(f, 300, 255) == c && frameAt(f, 320, 270) == c &&
                       frameAt(f, right, 250) == c;
            };
        };
        auto frame = awaitFrame(*x, window, band(340), "the rubber band to (340, 270)");
        // Only over the page: the page itself has nothing there yet.
        EXPECT_EQ(frameAt(frame, 310, 240), c);
        ASSERT_TRUE(type(*x, "Right"));
        frame = awaitFrame(*x, window, band(350), "the rubber band following the cursor");
        EXPECT_EQ(frameAt(frame, 340, 250), 0) << "the band's old edge is gone";
        ASSERT_TRUE(type(*x, "Escape Escape"));  // the second answers the question of unsaved work
        EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
    }
}

TEST_F(WindowE2E, DottedLinesJoinBoxesToTheirExtraPoints) {
    vt::Sandbox box;
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    // Box p from (300, 240) to (340, 270); the cursor then waits at (370, 290).
    ASSERT_TRUE(type(*x, "Left Left p Right Right Right Right Down Down Down p Right Right Right Down Down"));
    // The line from the box's nearest corner, (340, 270), to the cursor.
    auto dotted = [](const std::vector<std::uint8_t>& f) { return colourIn(f, 10, 341, 271, 368, 288) >= 8; };
    auto none = [](const std::vector<std::uint8_t>& f) { return colourIn(f, 10, 341, 271, 368, 288) == 0; };
    awaitFrame(*x, window, dotted, "the line to where the extra point would go");
    // Placed, the box keeps its line to the extra point, also with the cursor gone.
    ASSERT_TRUE(type(*x, "p Up Up Up Up Up"));
    awaitFrame(*x, window, [&](const std::vector<std::uint8_t>& f) { return dotted(f) && frameAt(f, 370, 290) == 10; },
               "the line to the placed extra point");
    ASSERT_TRUE(type(*x, "F3"));
    awaitFrame(*x, window, none, "no line after F3");
    ASSERT_TRUE(type(*x, "F3"));
    awaitFrame(*x, window, dotted, "the line again after a second F3");
    ASSERT_TRUE(type(*x, "Escape Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
    EXPECT_FALSE(box.exists("levels/level999.dat"));
}

TEST_F(WindowE2E, AnInstallPathWithoutItsSeparatorIsAWarningAndTheStripNamesTheFileItGives) {
    vt::Sandbox box;
    std::string levels = box.levels.substr(0, box.levels.size() - 1);
    box.writeFile("config.dat", "\"" + levels + "\"\r\n");
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    // Cut at the strip's end.
    awaitStrip(*x, window, {{2, "the install path " + levels.substr(0, 40)}});
    ASSERT_TRUE(type(*x, "s 4 2 Return"));
    ASSERT_TRUE(appears(box, "levelslevel42.dat"));
    const std::string saved = "saved " + levels + "level42.dat";
    awaitStrip(*x, window, {{2, saved.substr(0, 60)}});
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
    EXPECT_EQ(box.readFile("stderr.txt"), "vexoedit: warning: the install path " + levels +
                                              " in config.dat does not end with /: level 999 is " + levels +
                                              "level999.dat\n");
}

TEST_F(WindowE2E, StripSaysWhatUndoRedoAndThePropertyEditorDo) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 2  0  0 ", " 2  100  100  200  150  0 ", " 2  300  100  400  150  0 "}));
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, "ctrl+z"));
    awaitStrip(*x, window, {{2, "nothing to undo"}});
    ASSERT_TRUE(type(*x, "j ctrl+z"));
    awaitStrip(*x, window, {{2, "undone: point 1 placed"}, {1, "points 0/200"}});
    ASSERT_TRUE(type(*x, "ctrl+y"));
    awaitStrip(*x, window, {{2, "redone: point 1 placed"}, {1, "points 1/200"}});
    ASSERT_TRUE(type(*x, "ctrl+y"));
    awaitStrip(*x, window, {{2, "nothing to redo"}});
    ASSERT_TRUE(type(*x, "Right"));
    awaitStrip(*x, window, {{2, "loaded level999.dat"}});

    ASSERT_TRUE(type(*x, "e"));
    awaitStrip(*x, window, {{1, "box 2 of 2, field Kind (Esc goes back)"}});
    ASSERT_TRUE(type(*x, "Right"));
    awaitStrip(*x, window, {{1, "box 2 of 2, field X1 (Esc goes back)"}});
    ASSERT_TRUE(type(*x, "Left 3"));
    awaitStrip(*x, window, {{1, "field Kind"}, {2, "kind 23: drawn by nothing, saved with 6 items"}});
    ASSERT_TRUE(type(*x, "BackSpace"));
    auto frame = awaitStrip(*x, window, {{1, "box 2 of 2, field Kind"}});
    EXPECT_EQ(stripOf(frame).at(2).find("drawn by nothing"), std::string::npos);
    ASSERT_TRUE(type(*x, "Next Delete Escape"));
    awaitStrip(*x, window, {{1, "boxes 1/200"}});
    ASSERT_TRUE(type(*x, "ctrl+z"));
    awaitStrip(*x, window, {{2, "undone: box 1 deleted"}, {1, "boxes 2/200"}});
    ASSERT_TRUE(type(*x, "Escape Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
}

// A kind-3 box whose extra point lies above it is saved elsewhere than the
// page shows it: the strip says so, and F2 shows what a reload would.
TEST_F(WindowE2E, FileViewShowsTheLevelAsItsFileDrawsItUntilTheNextKey) {
    vt::Sandbox box;
    box.writeLevel("999", vt::levelText({" 1  0  0 ", " 3  100  100  200  150  3  300  60  100 "}));
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    auto shown = awaitStrip(*x, window, {{1, "the page differs from the file: F2 shows the file"}});
    ASSERT_TRUE(type(*x, "F2"));
    auto fileView = awaitStrip(*x, window, {{1, "file view: the level as it is saved"}});
    // F2 again, or Esc, only go back to the page; Esc does not end the editor.
    ASSERT_TRUE(type(*x, "F2"));
    awaitStrip(*x, window, {{1, "the page differs from the file"}});
    ASSERT_TRUE(type(*x, "F2 Escape"));
    awaitStrip(*x, window, {{1, "the page differs from the file"}});
    EXPECT_FALSE(editor.exitStatus(300ms).has_value());
    // The next key acts as usual.
    ASSERT_TRUE(type(*x, "F2 s"));
    awaitStrip(*x, window, {{1, "type the level number"}});
    ASSERT_TRUE(type(*x, "5 Return"));
    ASSERT_TRUE(appears(box, "levels/level5.dat"));
    ASSERT_EQ(vt::runVexolevel(box, {"render", box.levels + "level5.dat", box.dir + "/render.png"}).status, 0);
    const std::vector<std::uint8_t> rendered = vt::readShot(box.dir + "/render.png");
    ASSERT_EQ(rendered.size(), 640u * 480u);
    EXPECT_TRUE(std::equal(rendered.begin(), rendered.end(), fileView.begin())) << "the file view is not the rendered file";
    EXPECT_FALSE(std::equal(rendered.begin(), rendered.end(), shown.begin()));
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
}

// Waits until no strip row holds `text`.
bool stripLoses(const PrivateX& x, const std::string& window, const std::string& text) {
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
        const auto rows = stripOf(shownFrame(x, window, false));
        if (!rows.empty() && std::none_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; }))
            return true;
    }
    return false;
}

TEST_F(WindowE2E, LeavingUnsavedWorkAsksFirstAndTheSameKeyAgainLeaves) {
    vt::Sandbox box;
    Child editor;
    ASSERT_TRUE(startWithAPointPlaced(editor, *x, box));
    const std::string window = focusedWindow(*x);

    // Another key ends the question and is swallowed: "c" places no point.
    ASSERT_TRUE(type(*x, "Escape"));
    awaitStrip(*x, window, {{1, "level 999 has changes not saved: Esc or closing again quits"}});
    ASSERT_TRUE(type(*x, "c"));
    EXPECT_TRUE(stripLoses(*x, window, "not saved"));
    awaitStrip(*x, window, {{1, "points 1/200"}});

    // "o" again asks the level number, where Esc cancels and is never held.
    ASSERT_TRUE(type(*x, "o"));
    awaitStrip(*x, window, {{1, "o again opens another level"}});
    ASSERT_TRUE(type(*x, "o"));
    awaitStrip(*x, window, {{1, "type the level number"}});
    ASSERT_TRUE(type(*x, "Escape"));
    awaitStrip(*x, window, {{1, "points 1/200"}});
    EXPECT_FALSE(editor.exitStatus(300ms).has_value());

    // "n" again starts the new level; "s" at the question saves.
    ASSERT_TRUE(type(*x, "n"));
    awaitStrip(*x, window, {{1, "n again starts a new level"}});
    ASSERT_TRUE(type(*x, "n"));
    awaitStrip(*x, window, {{1, "points 0/200"}});
    ASSERT_TRUE(type(*x, "c n"));
    awaitStrip(*x, window, {{1, "n again starts a new level"}});
    ASSERT_TRUE(type(*x, "s"));
    awaitStrip(*x, window, {{1, "type the level number"}});
    ASSERT_TRUE(type(*x, "5 Return"));
    ASSERT_TRUE(appears(box, "levels/level5.dat"));

    // Saved, nothing is held; modified again, the close button asks too.
    ASSERT_TRUE(type(*x, "n"));
    awaitStrip(*x, window, {{1, "points 0/200"}});
    ASSERT_TRUE(type(*x, "c"));
    awaitStrip(*x, window, {{1, "points 1/200"}});
    ASSERT_TRUE(requestClose(*x, window));
    awaitStrip(*x, window, {{1, "Esc or closing again quits"}});
    EXPECT_FALSE(editor.exitStatus(300ms).has_value());
    ASSERT_TRUE(requestClose(*x, window));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
    EXPECT_EQ(box.readLevel("5"), vt::levelText({" 0  1  0 ", " 1  320  240 "}));
    // The work left by the first "n", and at the close.
    EXPECT_EQ(recoveryCopies(box), 2);
}

TEST_F(WindowE2E, NothingIsHeldWithPlain) {
    vt::Sandbox box;
    Child editor;
    launch(editor, *x, box, "--plain");
    const std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, "j"));
    EXPECT_EQ(titleMatching(*x, window, ".*\\*"), "vexoedit - level 999 *");
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0);
}

TEST_F(WindowE2E, RecoverWithSeveralCopiesShowsAListToChooseFrom) {
    vt::Sandbox box;
    for (const char* points : {"\"c\"", "\"c\" \"c\"", "\"c\" \"c\" \"c\""}) {
        vt::runHeadless(box, std::string(points) + " Esc");
        std::this_thread::sleep_for(20ms);
    }
    {
        // A plain start says so in the strip until the first key.
        Child editor;
        const std::string window = startWithStrip(editor, *x, box);
        ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
        awaitStrip(*x, window, {{2, "unsaved work from"}, {2, "(3 copies): vexoedit --recover"}});
        ASSERT_TRUE(type(*x, "Right"));
        EXPECT_TRUE(stripLoses(*x, window, "unsaved work from"));
        ASSERT_TRUE(type(*x, "Escape"));
        EXPECT_EQ(editor.exitStatus(20s), 0);
    }
    Child editor;
    launch(editor, *x, box, "--recover");
    const std::string window = focusedWindow(*x);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    auto list = awaitStrip(*x, window, {{1, "unsaved work: Enter takes the copy up"}});
    EXPECT_NE(pageRow(list, 2).find("3 copies of unsaved work, newest first"), std::string::npos) << pageRow(list, 2);
    // Newest first: the second entry is the copy with two points.
    EXPECT_NE(pageRow(list, 24).find("0 boxes, 2 points"), std::string::npos) << pageRow(list, 24);

    ASSERT_TRUE(type(*x, "Down Delete"));
    awaitStrip(*x, window, {{1, "Delete again discards the copy"}});
    ASSERT_TRUE(type(*x, "Delete"));
    list = awaitStrip(*x, window, {{1, "unsaved work: Enter takes the copy up"}});
    EXPECT_NE(pageRow(list, 2).find("2 copies"), std::string::npos) << pageRow(list, 2);

    // Up to the newest, down to the oldest, which Enter takes up.
    ASSERT_TRUE(type(*x, "Up Down Return"));
    awaitStrip(*x, window, {{2, "recovered level 999 from"}, {1, "points 1/200"}});
    ASSERT_TRUE(type(*x, "s 1 Return"));
    ASSERT_TRUE(appears(box, "levels/level1.dat"));
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
    EXPECT_EQ(box.readLevel("1"), vt::levelText({" 0  1  0 ", " 1  320  240 "}));
    EXPECT_EQ(recoveryCopies(box), 1) << "the newest stays; the discarded and the saved one are gone";
}

// The tool row's tools from left to right: r l p d c 0 ß j move.
std::string chooseTool(const std::string& window, int i) {
    return to(window, window::firstToolLeft + i * window::toolSlotWidth + 14, window::toolRowTop + 5) + " click 1";
}

std::string drag(const std::string& window, int x0, int y0, int x1, int y1) {
    return to(window, x0, y0) + " mousedown 1" + to(window, (x0 + x1) / 2, (y0 + y1) / 2) + to(window, x1, y1) +
           " mouseup 1";
}

// Every tool placed by mouse, an object chosen by right click and another by
// left click in the property editor, values changed, a click during the level
// question, and the key log replayed by the headless runner: the same page and
// the same saved level.
TEST_F(WindowE2E, TheMousePlacesAndSelectsWithKeysThatTheKeyLogReplays) {
    vt::Sandbox box;
    const std::string log = box.dir + "/keys.log";
    Child editor;
    launch(editor, *x, box, "--keylog", log.c_str());
    const std::string w = focusedWindow(*x);
    ASSERT_FALSE(w.empty()) << box.readFile("stderr.txt");
    awaitStrip(*x, w, {{0, "x 320 y 240"}});
    ASSERT_TRUE(clickAwayFocusGrace(*x, w, false));

    // The wheel over the swatch; the pen colour is the kind-1 box's at placement.
    ASSERT_TRUE(mouse(*x, to(w, (window::swatchColumn - 1) * 8 + 4, window::stripTextTop + 3) + " click 4"));
    awaitStrip(*x, w, {{0, "colour 8"}});
    // While the button is held the band goes to the pointer's nearest cursor position.
    ASSERT_TRUE(mouse(*x, chooseTool(w, 0) + to(w, 100, 100) + " mousedown 1" + to(w, 130, 115) + to(w, 163, 128)));
    awaitFrame(*x, w, [](const std::vector<std::uint8_t>& f) { return frameAt(f, 160, 115) == 8 && frameAt(f, 130, 130) == 8; },
               "the rubber band to the pointer");
    ASSERT_TRUE(mouse(*x, " mouseup 1" + chooseTool(w, 1) + drag(w, 200, 100, 260, 130)));
    ASSERT_TRUE(mouse(*x, chooseTool(w, 2) + drag(w, 300, 100, 360, 130)));
    awaitStrip(*x, w, {{1, "box p: 2 of 3, press at the extra point"}});
    ASSERT_TRUE(mouse(*x, click(w, 381, 112) + chooseTool(w, 3) + drag(w, 420, 100, 480, 130) + click(w, 500, 110)));
    ASSERT_TRUE(mouse(*x, chooseTool(w, 4) + click(w, 100, 200)));
    awaitStrip(*x, w, {{1, "boxes 4/200 points 1/200"}, {0, "x 100 y 200"}});
    // Undo takes back the point and nothing else: the cursor stays where the click took it.
    ASSERT_TRUE(type(*x, "ctrl+z"));
    awaitStrip(*x, w, {{1, "boxes 4/200 points 0/200"}, {0, "x 100 y 200"}});
    ASSERT_TRUE(mouse(*x, click(w, 100, 200) + chooseTool(w, 5) + click(w, 150, 200) + chooseTool(w, 6) +
                              click(w, 200, 200) + chooseTool(w, 7) + click(w, 300, 200)));
    awaitStrip(*x, w, {{1, "boxes 4/200 points 4/200"}});

    // What is under the pointer is named in the strip.
    ASSERT_TRUE(mouse(*x, to(w, 130, 115)));
    awaitStrip(*x, w, {{2, "box 1: kind 1, 100,100 to 160,130, time 0 "}});
    ASSERT_TRUE(mouse(*x, to(w, 152, 202)));
    awaitStrip(*x, w, {{2, "point 2: kind 2, 150,200 "}});
    ASSERT_TRUE(mouse(*x, to(w, window::firstToolLeft + 3 * window::toolSlotWidth + 4, window::toolRowTop + 5)));
    awaitStrip(*x, w, {{2, "tool d: box of kind 5, drag corner to corner, then click at the extra point"}});

    // A click while the key card or a question of the window is up only takes it down.
    ASSERT_TRUE(type(*x, "F1"));
    awaitStrip(*x, w, {{1, "key card"}});
    ASSERT_TRUE(mouse(*x, click(w, 500, 300)));
    EXPECT_TRUE(stripLoses(*x, w, "key card"));
    ASSERT_TRUE(type(*x, "n"));
    awaitStrip(*x, w, {{1, "n again starts a new level"}});
    ASSERT_TRUE(mouse(*x, click(w, 500, 300)));
    EXPECT_TRUE(stripLoses(*x, w, "n again"));
    awaitStrip(*x, w, {{1, "boxes 4/200 points 4/200"}, {0, "x 300 y 200"}});

    // Box 3's speed set to 25, then point 4's force to 205.
    ASSERT_TRUE(mouse(*x, click(w, 330, 115, 3)));
    awaitStrip(*x, w, {{1, "box 3 of 4, field Kind"}});
    ASSERT_TRUE(type(*x, "Left BackSpace BackSpace BackSpace 2 5"));
    ASSERT_TRUE(mouse(*x, click(w, 300, 200)));
    awaitStrip(*x, w, {{1, "point 4 of 4, field JForce"}});
    ASSERT_TRUE(type(*x, "5"));
    std::vector<std::uint8_t> frame;
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
        frame = shownFrame(*x, w, false);
        if (pageRow(frame, 58).find("JForce:  205") != std::string::npos) break;
    }
    ASSERT_NE(pageRow(frame, 58).find("JForce:  205"), std::string::npos) << pageRow(frame, 58);
    // Without the lines to extra points (F3) nothing is drawn over the page in
    // the property editor: the page area is the page.
    ASSERT_TRUE(type(*x, "F3"));
    frame = awaitFrame(*x, w, [](const std::vector<std::uint8_t>& f) { return frameAt(f, 370, 105) != 10; }, "no line to the extra point");
    frame.resize(640u * 480u);
    vt::Sandbox replay;
    vt::Run sofar = vt::runHeadless(replay, box.readFile("keys.log"));
    ASSERT_EQ(sofar.status, 0) << sofar.err;
    EXPECT_TRUE(sofar.pixels == frame) << "the replay of the key log so far shows another page";

    ASSERT_TRUE(type(*x, "Escape s"));
    awaitStrip(*x, w, {{1, "type the level number"}});
    ASSERT_TRUE(mouse(*x, click(w, 400, 400) + chooseTool(w, 0)));
    ASSERT_TRUE(type(*x, "4 2 Return"));
    ASSERT_TRUE(appears(box, "levels/level42.dat"));
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");

    const std::string expected = vt::levelText({
        " 4  4  0 ",
        " 1  100  100  160  130  0 ",
        " 2  200  100  260  130  0 ",
        " 3  300  100  360  130  3  380  110  25 ",
        " 5  420  100  480  130  400  500  110  1 ",
        " 1  100  200 ",
        " 2  150  200 ",
        " 3  200  200 ",
        " 4  300  200  10  205 ",
    });
    EXPECT_EQ(box.readLevel("42"), expected);
    vt::Sandbox again;
    vt::Run whole = vt::runHeadless(again, box.readFile("keys.log"));
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(again.readLevel("42"), expected);
    // The clicks during the question handed nothing.
    for (const char* part : {"# right click at 330,115 on box 3\n\"e\" PgDn\n", "\"s\"\n\"4\"\n\"2\"\nEnter\nEsc\n"})
        EXPECT_NE(box.readFile("keys.log").find(part), std::string::npos) << part << " is not in:\n" << box.readFile("keys.log");
}

// While the level number is asked, the strip says what Enter will do with
// the answer so far, and a panel over the page lists the levels and shows
// the one of that number.
TEST_F(WindowE2E, LevelQuestionSaysWhatEnterWillDo) {
    vt::Sandbox box;
    box.writeLevel("42", vt::levelText({" 1  0  0 ", " 2  100  100  200  150  0 "}));
    box.writeLevel("7", vt::levelText({" 2  0  0 ", " 2  100  100  200  150  0 "}));
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, "s 4 2"));
    auto frame = awaitStrip(*x, window, {{1, "level42.dat exists: 1 box, 0 points, saved "}, {1, "Enter replaces it"}});
    // On the panel's blue, from page pixel 392 of text row 3.
    EXPECT_EQ(headless::recogniseCells(frame.data(), 640, 16, 80, 1).substr(49, 14), "levels: 7 42  ");
    // The thumbnail, a quarter of the page: the red box's top edge.
    EXPECT_EQ(frameAt(frame, 432 + 30, 36 + 25), 4);
    ASSERT_TRUE(type(*x, "BackSpace 3"));
    frame = awaitStrip(*x, window, {{1, "level43.dat is new"}});
    EXPECT_EQ(frameAt(frame, 432 + 30, 36 + 25), 0) << "no thumbnail for a level without a file";
    ASSERT_TRUE(type(*x, "BackSpace BackSpace a b c"));
    awaitStrip(*x, window, {{1, "\"abc\" is not a level number: Enter saves levelabc.dat, which the game does not"},
                            {2, "play"}});
    ASSERT_TRUE(type(*x, "Escape o 4 3"));
    awaitStrip(*x, window, {{1, "no level43.dat: Enter keeps this level"}});
    ASSERT_TRUE(type(*x, "BackSpace 2"));
    awaitStrip(*x, window, {{1, "opens level42.dat: 1 box, 0 points, saved "}});
    ASSERT_TRUE(type(*x, "BackSpace BackSpace 7"));
    awaitStrip(*x, window, {{1, "level7.dat cannot be opened: file ends early"}});
    ASSERT_TRUE(type(*x, "Escape Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
    EXPECT_FALSE(box.exists("levels/levelabc.dat"));
}

// Xvfb runs no window manager: the window keeps its size through F11, and
// the frame must be laid out for that size, the whole strip in view.
TEST_F(WindowE2E, FullScreenWithoutAWindowManagerShowsTheWholeFrame) {
    vt::Sandbox box;
    Child editor;
    std::string window = startWithStrip(editor, *x, box);
    ASSERT_FALSE(window.empty()) << box.readFile("stderr.txt");
    ASSERT_TRUE(type(*x, "F11 Right"));
    auto frame = awaitStrip(*x, window, {{0, "level 999"}, {0, "x 330 y 240"}, {0, "F1 keys"}, {1, "boxes 0/200"}});
    EXPECT_EQ(frameAt(frame, 330, 232), 15) << "the crosshair, where the cursor is";
    ASSERT_TRUE(type(*x, "F11 Right"));
    awaitStrip(*x, window, {{0, "level 999"}, {0, "x 340 y 240"}, {0, "F1 keys"}, {1, "boxes 0/200"}});
    ASSERT_TRUE(type(*x, "Escape"));
    EXPECT_EQ(editor.exitStatus(20s), 0) << box.readFile("stderr.txt");
}

}  // namespace
