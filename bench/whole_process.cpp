#include "bench/whole_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "bench/full_level.h"

namespace bench {

namespace {

// Arrows, a box and a point placed, a property edit, a save now and then, and
// a new level before the tables fill: as a designer's session goes.
std::string sessionScript(int keys) {
    std::vector<std::string> block{"Right*5", "Down*5", "\"p\"", "Right*4", "Down*2", "\"p\"", "Right*3", "\"p\"", "\"c\"",
                                   "\"e\"", "Right", "\"5\"", "Backspace", "PgDn", "Right", "\"7\"", "Backspace", "PgUp", "Esc",
                                   "Left*12", "Up*7"};
    const auto keysOf = [](const std::string& token) {
        const std::size_t star = token.find('*');
        return star == std::string::npos ? 1 : std::stoi(token.substr(star + 1));
    };
    std::string script;
    int typed = 0;
    for (int round = 1; typed < keys; ++round) {
        std::vector<std::string> tokens = block;
        if (round % 10 == 0) tokens.insert(tokens.end(), {"\"s\"", "\"5\"", "Enter"});
        if (round % 150 == 0) tokens.push_back("\"n\"");
        for (const std::string& t : tokens) {
            const int n = keysOf(t);
            if (typed + n > keys) {
                script += "Right*" + std::to_string(keys - typed) + "\n";
                typed = keys;
                break;
            }
            script += t + "\n";
            typed += n;
        }
    }
    return script;
}

}  // namespace

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t last = values.size() - 1;
    // The quartiles outward, so that three values give their range.
    return {values[last / 2], values[last / 4], values[(3 * last + 3) / 4]};
}

ProcessCost runProcess(const std::string& binary, const std::string& script, const std::string& dir) {
    const std::string result = dir + "launcher-result";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Through the small launcher, so that the peak is the runner's own.
    std::vector<char*> argv{const_cast<char*>(VEXO_LAUNCHER_BIN), const_cast<char*>(result.c_str()),
                            const_cast<char*>(dir.c_str()), const_cast<char*>(binary.c_str()),
                            const_cast<char*>(script.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + binary);
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    int exitStatus = -1;
    long kilobytes = 0;
    std::ifstream(result) >> exitStatus >> kilobytes;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || exitStatus != 0)
        throw std::runtime_error(binary + " failed on " + script);
    return {seconds, static_cast<double>(kilobytes) / 1024};
}

WholeProcess measureWholeProcess(const std::string& headlessBinary, int keys) {
    const std::string dir = benchDir() + "process/";
    std::filesystem::create_directories(dir + "levels");
    std::ofstream(dir + "config.dat", std::ios::binary) << '"' << dir << "levels/\"\r\n";
    std::ofstream(dir + "session.keys", std::ios::binary) << sessionScript(keys);
    std::ofstream(dir + "empty.keys", std::ios::binary);
    // In turn, which goes first alternating, so that both share what the machine leaves them.
    constexpr int pairs = 9;
    std::vector<double> extraSeconds, extraMegabytes, emptySeconds, emptyMegabytes;
    for (int i = 0; i < pairs; ++i) {
        ProcessCost script{}, empty{};
        if (i % 2 == 0) {
            script = runProcess(headlessBinary, dir + "session.keys", dir);
            empty = runProcess(headlessBinary, dir + "empty.keys", dir);
        } else {
            empty = runProcess(headlessBinary, dir + "empty.keys", dir);
            script = runProcess(headlessBinary, dir + "session.keys", dir);
        }
        extraSeconds.push_back(script.seconds - empty.seconds);
        extraMegabytes.push_back(script.megabytes - empty.megabytes);
        emptySeconds.push_back(empty.seconds);
        emptyMegabytes.push_back(empty.megabytes);
    }
    return {keys, spreadOf(extraSeconds), spreadOf(extraMegabytes),
            {spreadOf(emptySeconds).median, spreadOf(emptyMegabytes).median}};
}

}  // namespace bench
