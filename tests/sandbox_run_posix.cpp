/*
 * Runs programs for the tests through the system's shell, building one command line that enters
 * the sandbox's directory, sets the state variables and redirects the three standard streams.
 * Paths and arguments pass through shellQuoted, so blanks and quotes in them reach the program
 * unchanged. Redirections are relative to the sandbox because the cd comes first, and a failed cd
 * keeps the program from starting.
 */
#include "tests/sandbox_run.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/vexolevel_support.h"

namespace vt {

namespace {

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

int runInSandbox(const Sandbox& box, const std::string& program, const std::vector<std::string>& args,
                 const std::string& outFile, const std::string& errFile, const std::string& prefix) {
    std::string command = "cd " + shellQuoted(box.dir) + " && XDG_STATE_HOME=" + shellQuoted(box.state) +
                          " XDG_CONFIG_HOME=" + shellQuoted(box.settings) + " " + prefix +
                          " " + shellQuoted(program);
    for (const std::string& a : args) command += " " + shellQuoted(a);
    command += " >" + shellQuoted(outFile) + " 2>" + shellQuoted(errFile) + " </dev/null";
    const int raw = std::system(command.c_str());
    // An exit with 2 gives 2, an end by signal 9 gives 137.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

ToolRun runShell(const Sandbox& box, const std::string& command) {
    // Going through a script file spares the command a second round of quoting.
    box.writeFile("tool-command.sh", command + "\n");
    const std::string line = "cd " + shellQuoted(box.dir) + " && mkdir -p state && HOME=" + shellQuoted(box.state) +
                             " XDG_STATE_HOME=" + shellQuoted(box.state) + " VEXOLEVEL='" VEXO_LEVEL_BIN
                             "' sh tool-command.sh >tool-out.txt 2>tool-err.txt </dev/null";
    const int raw = std::system(line.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = box.readFile("tool-out.txt");
    run.err = box.readFile("tool-err.txt");
    return run;
}

bool Sandbox::makeDevice(const std::string& relative, unsigned minor) const {
    return ::mknod((dir + "/" + relative).c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0;
}

void useStateOf(const Sandbox& box) {
    ::setenv("XDG_STATE_HOME", box.state.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", box.settings.c_str(), 1);
}

std::string newTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexo-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace vt
