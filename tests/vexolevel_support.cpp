#include "tests/vexolevel_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vt {

namespace {

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

ToolRun runVexolevel(const Sandbox& box, const std::vector<std::string>& args) {
    std::string command = "cd " + shellQuoted(box.dir) + " && XDG_STATE_HOME=" + shellQuoted(box.state) +
                          " '" VEXO_LEVEL_BIN "'";
    for (const std::string& a : args) command += " " + shellQuoted(a);
    command += " >tool-out.txt 2>tool-err.txt </dev/null";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = box.readFile("tool-out.txt");
    run.err = box.readFile("tool-err.txt");
    return run;
}

std::string demoLevel() {
    std::ifstream in(VEXO_SOURCE_DIR "/demo/levels/level999.dat", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace vt
