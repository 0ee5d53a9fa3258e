#include "tests/vexolevel_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/sandbox_run.h"

namespace vt {

ToolRun runVexolevel(const Sandbox& box, const std::vector<std::string>& args) {
    ToolRun run;
    run.status = runInSandbox(box, VEXO_LEVEL_BIN, args, "tool-out.txt", "tool-err.txt");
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
