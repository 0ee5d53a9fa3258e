#pragma once
// Where keys come from. The editor waits for the next key; a backend decides
// how (a key script, a window's events).
#include <string>

namespace platform {

// The key texts: one character, or NUL and a scan code for an extended key.
namespace key {
inline const std::string up{'\0', 'H'}, down{'\0', 'P'}, left{'\0', 'K'}, right{'\0', 'M'};
inline const std::string pgUp{'\0', 'I'}, pgDn{'\0', 'Q'}, del{'\0', 'S'};
inline const std::string home{'\0', 'G'}, end{'\0', 'O'}, insert{'\0', 'R'};
inline const std::string enter{"\r"}, backspace{"\b"}, escape{"\x1b"};
inline const std::string sharpS{"\xe1"};  // the sharp s, code page 437 code 225
// What Ctrl+Z and Ctrl+Y type: no character a question takes as an answer.
inline const std::string undo{"\x1a"}, redo{"\x19"};
// F1-F10: scan codes 59-68.
inline std::string function(int n) { return std::string{'\0', static_cast<char>(58 + n)}; }
}  // namespace key

// Raised by a backend when no key will ever come again (the script ran out,
// the window was closed): the program ends as after Escape.
struct InputEnded {};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Blocks until the next key; the page is complete at this point, so a
    // backend presents or records it here.
    virtual std::string waitKey() = 0;
};

void useKeyboard(Keyboard& k);

// Work the editor does once it has waited a while for a key. A backend runs
// it when it has waited idleDelayMs for the next key, at most once per wait.
constexpr int idleDelayMs = 1000;
void setIdleWork(void (*work)());
void doIdleWork();
// Work the editor does at the next wait that what is shown need not wait
// for. A backend runs it once it has presented the page, before it waits;
// readKey runs it before the key goes on (or the input ends) if the backend
// did not. Nothing that happens during a wait changes what it looks at.
void setWaitWork(void (*work)());
void doWaitWork();
// The next key, waiting for it.
std::string readKey();

}  // namespace platform
