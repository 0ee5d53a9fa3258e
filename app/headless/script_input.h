#pragma once
// Where a key script comes from: a file, a pipe, a FIFO, a terminal or
// standard input, read in blocks as they arrive, so a script of any length
// costs one block of memory and a key that arrives late runs when it comes.
#include <array>
#include <streambuf>
#include <string>

namespace headless {

// The script opened for reading, or why it is no key script.
struct OpenedScript {
    int fd = -1;
    bool regular = false;  // a regular file: it may be read twice
    std::string refusal;   // empty when fd is open
};

// "-" is standard input. A directory or a device other than a terminal is
// refused before anything is read (a device other than a terminal is not
// even left open).
OpenedScript openScript(const std::string& path);

// The bytes of an open script. While it waits for more it runs the editor's
// idle work once per wait, as the window does after a pause, and it ends
// (as at the end of the script) when a stop signal comes.
class ScriptInput : public std::streambuf {
public:
    explicit ScriptInput(int fd) : fd_(fd) {}
    ~ScriptInput() override;
    ScriptInput(const ScriptInput&) = delete;
    ScriptInput& operator=(const ScriptInput&) = delete;

protected:
    int_type underflow() override;

private:
    int fd_;
    std::array<char, 65536> block_{};
};

// Wakes a ScriptInput that waits, so it sees a stop signal; safe from the
// thread that takes the signals.
void wakeScriptInput();

}  // namespace headless
