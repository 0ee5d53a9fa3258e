#pragma once
// Helpers for tests that drive the editor the way a user does: a scratch
// install directory, a key script run through vexoedit-headless, and the
// page it left behind (pixels and recognised text).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vt {

// Sanitizer builds run the same kinds of random cases, this many times fewer.
#if defined(__SANITIZE_ADDRESS__)
constexpr int sanitizerShare = 10;
#else
constexpr int sanitizerShare = 1;
#endif

// The names in a directory, sorted.
std::vector<std::string> namesIn(const std::string& dir);

// A temporary directory with config.dat naming its levels/ folder.
struct Sandbox {
    std::string dir;     // current directory of the runs
    std::string levels;  // the install path, ending in '/'
    std::string state;   // XDG_STATE_HOME of the runs: recovery copies and backups
    std::string settings;  // XDG_CONFIG_HOME of the runs: the remembered config file
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    void writeFile(const std::string& relative, const std::string& bytes) const;
    std::string readFile(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // A character device of the sandbox's own with the numbers of /dev/zero
    // (minor 5) or /dev/null (minor 3); false where mknod is not allowed.
    bool makeDevice(const std::string& relative, unsigned minor) const;
    // level<num>.dat in the install directory.
    void writeLevel(const std::string& num, const std::string& bytes) const { writeFile("levels/level" + num + ".dat", bytes); }
    std::string readLevel(const std::string& num) const { return readFile("levels/level" + num + ".dat"); }
};

struct Run {
    int status = -1;
    std::string out, err;
    std::string text;                 // 60 lines of 80 characters, UTF-8
    std::vector<std::uint8_t> pixels; // colour indices, 640 x 480
    int pixel(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * 640 + x)); }
    std::string row(int r) const;     // text row r (1-60), 80 characters
    // `length` characters of row r from column c (1-based), ASCII text only.
    std::string at(int r, int c, int length) const { return row(r).substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(length)); }
    // How many pixels have colour c.
    int count(int c) const;
};

// Runs vexoedit-headless in the sandbox with the given script text and
// options; prefix goes before the program on its command line (setpriv ...).
Run runHeadless(const Sandbox& box, const std::string& script, const std::string& options = "",
                const std::string& prefix = "");

// Colour indices of a PNG the runner wrote; empty when unreadable.
std::vector<std::uint8_t> readShot(const std::string& path);

// The error number f raised, or -1 when it raised none.
int failureOf(const std::function<void()>& f);

// A level file from lines of numbers: each line gets its CR LF.
std::string levelText(const std::vector<std::string>& lines);

// The line that follows the handler's lines on a headless run's stderr when
// a file task failed: "could not save", the whole path, the error and its words.
std::string fileLine(const std::string& operation, const std::string& path, const std::string& error);

}  // namespace vt
