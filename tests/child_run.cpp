/*
 * Forks a child that enters the sandbox, redirects its streams and execs the headless program,
 * while the parent polls until the child is reaped, kills it once if the deadline passes, and
 * reads back its stderr file.
 */
#include "tests/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace vt {

ChildRun runChild(const Sandbox& box, const std::string& script, double killAfterSeconds,
                  const std::vector<std::string>& wrapper) {
    box.writeFile("script.keys", script);
    std::vector<std::string> args = wrapper;
    args.insert(args.end(), {VEXO_HEADLESS_BIN, "script.keys"});
    const std::string state = box.dir + "/state";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        // Has to come first, since stderr.txt and script.keys are relative paths; a failure here
        // ends as status 126, a failed exec as 127.
        if (::chdir(box.dir.c_str()) != 0) ::_exit(126);
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ChildRun run;
    const auto deadline = start + std::chrono::duration<double>(killAfterSeconds);
    int raw = 0;
    struct rusage usage {};
    for (;;) {
        // Returns 0 while the child still runs, which leaves room for the deadline check; after a
        // kill the loop goes on until this call reaps the child.
        const pid_t done = ::wait4(child, &raw, WNOHANG, &usage);
        if (done == child) break;
        if (std::chrono::steady_clock::now() >= deadline && !run.killed) {
            ::kill(child, SIGKILL);
            run.killed = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // SIGKILL is signal 9, so a child it ends gives 128 + 9 = 137.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.peakKilobytes = usage.ru_maxrss;
    run.err = box.readFile("stderr.txt");
    return run;
}

}  // namespace vt
