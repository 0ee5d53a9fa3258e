/*
 * Measures what a long key session costs a headless binary beyond its bare start and end.
 * measureWholeProcess writes a config file, a generated key script and an empty one, then has
 * runProcess run the binary on each in turn. runProcess times the launcher through runCommand and
 * reads exit status and peak memory from the file the launcher leaves. Subtracting each empty run
 * from its partner gives the session's share.
 */
#include "bench/whole_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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
    // One round is 52 keys. Left*12 and Up*7 match the Right 5+4+3 and Down 5+2 typed before "e".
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
        // Every tenth round types 3 more keys, 55 in all; round 150 gets both additions, the save
        // before the new level.
        if (round % 10 == 0) tokens.insert(tokens.end(), {"\"s\"", "\"5\"", "Enter"});
        if (round % 150 == 0) tokens.push_back("\"n\"");
        for (const std::string& t : tokens) {
            const int n = keysOf(t);
            // Right presses replace the token that would overshoot, so the total is exactly keys:
            // with 60, round 2 stands at 57 after Right*5, Down*5 would make 62, and Right*3 is
            // written instead.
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

double runCommand(const std::vector<std::string>& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    // posix_spawn does not search PATH, so command[0] must be a path. The wait belongs to the
    // timed span, which thus lasts until the child has ended.
    const bool ran = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!ran) throw std::runtime_error("cannot run " + command[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command[0] + " " + command[1] + " failed");
    return seconds;
}

ProcessCost runProcess(const std::string& binary, const std::string& script, const std::string& dir) {
    const std::string result = dir + "launcher-result";
    // Through the small launcher, so that the peak is the runner's own.
    const double seconds = runCommand({VEXO_LAUNCHER_BIN, result, dir, binary, script});
    // Stays -1 when the result file is missing or empty, so a launcher that left no result counts
    // as a failed run.
    int exitStatus = -1;
    long kilobytes = 0;
    std::ifstream(result) >> exitStatus >> kilobytes;
    if (exitStatus != 0) throw std::runtime_error(binary + " failed on " + script);
    return {seconds, static_cast<double>(kilobytes) / 1024};
}

WholeProcess measureWholeProcess(const std::string& headlessBinary, int keys) {
    const std::string dir = benchDir() + "process/";
    std::filesystem::create_directories(dir + "levels");
    std::ofstream(dir + "config.dat", std::ios::binary) << '"' << dir << "levels/\"\r\n";
    std::ofstream(dir + "session.keys", std::ios::binary) << sessionScript(keys);
    std::ofstream(dir + "empty.keys", std::ios::binary);
    // In turn, so that both share what the machine leaves them.
    constexpr int pairs = 9;
    const InTurn<ProcessCost> t = inTurn(pairs, [&] { return runProcess(headlessBinary, dir + "session.keys", dir); },
                                         [&] { return runProcess(headlessBinary, dir + "empty.keys", dir); });
    std::vector<double> extraSeconds, extraMegabytes, emptySeconds, emptyMegabytes;
    for (int i = 0; i < pairs; ++i) {
        const ProcessCost &script = t.ours[static_cast<std::size_t>(i)], &empty = t.floor[static_cast<std::size_t>(i)];
        // Paired by index: a 1.30 s session beside a 0.05 s empty run counts as 1.25 s, and a
        // delay common to both drops out.
        extraSeconds.push_back(script.seconds - empty.seconds);
        extraMegabytes.push_back(script.megabytes - empty.megabytes);
        emptySeconds.push_back(empty.seconds);
        emptyMegabytes.push_back(empty.megabytes);
    }
    return {keys, spreadOf(extraSeconds), spreadOf(extraMegabytes),
            {spreadOf(emptySeconds).median, spreadOf(emptyMegabytes).median}};
}

}  // namespace bench
