// Runs a program and writes its exit status and peak resident memory (KB) to
// a file: a child's peak counts the memory of the process it was started
// from, so programs are measured from this small one, not from the bench.
//   peak_launcher RESULT DIR PROGRAM ARGS...
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::chdir(argv[2]) != 0) ::_exit(126);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[3], argv + 3);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return 1;
    std::FILE* result = std::fopen(argv[1], "w");
    if (!result) return 1;
    std::fprintf(result, "%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss);
    return std::fclose(result) == 0 ? 0 : 1;
}
