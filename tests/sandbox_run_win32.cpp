/*
 * Starts programs for the tests with CreateProcessW, without a shell in between. The command line,
 * the environment block and the three standard handles are therefore built here, each in the form
 * the system expects. runInSandbox puts them together, waits for the program without a time limit
 * and returns its exit code; a program that cannot be started is an exception, not a status.
 */
#include "tests/sandbox_run.h"

#include <windows.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/wide_text_win32.h"

namespace vt {

namespace {

// One argument as the C runtime's command-line parser takes it apart again.
std::wstring quotedArgument(const std::wstring& arg) {
    // An empty argument needs its quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring q = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        // Backslashes are held back because their meaning depends on what follows them.
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: one backslash and a quote turn into three
        // backslashes and a quote. Before other characters they stay as they are.
        q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        q += c;
    }
    // A run at the end is doubled so that it does not escape the closing quote.
    q.append(2 * backslashes, L'\\');
    return q + L"\"";
}

// This process's environment with the sandbox's state (LOCALAPPDATA) and
// settings (APPDATA).
std::wstring environmentOf(const Sandbox& box) {
    std::wstring block;
    wchar_t* all = ::GetEnvironmentStringsW();
    // The block is a row of null-terminated strings that ends with an empty one.
    for (const wchar_t* e = all; *e; e += std::wcslen(e) + 1) {
        const std::wstring entry = e;
        // Inherited values are left out so that each name occurs once. The comparison ignores
        // case, as Windows does for variable names.
        if (_wcsnicmp(entry.c_str(), L"LOCALAPPDATA=", 13) != 0 && _wcsnicmp(entry.c_str(), L"APPDATA=", 8) != 0)
            block += entry + L'\0';
    }
    ::FreeEnvironmentStringsW(all);
    block += L"LOCALAPPDATA=" + platform::wideOf(box.state) + L'\0';
    // The second null ends the whole block.
    return block + L"APPDATA=" + platform::wideOf(box.settings) + L'\0' + L'\0';
}

HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    // TRUE makes the handle inheritable; without it the new process could not use it.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int runInSandbox(const Sandbox& box, const std::string& program, const std::vector<std::string>& args,
                 const std::string& outFile, const std::string& errFile, const std::string& prefix) {
    if (!prefix.empty()) throw std::logic_error("no command prefix on Windows");
    const std::wstring dir = platform::wideOf(box.dir) + L"\\";
    std::wstring commandLine = quotedArgument(platform::wideOf(program));
    for (const std::string& a : args) commandLine += L" " + quotedArgument(platform::wideOf(a));
    std::wstring environment = environmentOf(box);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    si.hStdOutput = inheritable(dir + platform::wideOf(outFile), GENERIC_WRITE, CREATE_ALWAYS);
    si.hStdError = inheritable(dir + platform::wideOf(errFile), GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION pi{};
    BOOL started = FALSE;
    DWORD whyNot = 0;
    // Where Wine runs with random addresses (windows/wine-run says why that
    // matters), about one start in ten thousand loses the new process before a
    // line of the program runs, and CreateProcess fails with
    // ERROR_INTERNAL_ERROR. Only that failure is tried again, a few times;
    // every other is the test's.
    for (int attempt = 1;; ++attempt) {
        // With no program name given, the system takes it from the first word of the command line.
        // That buffer must be writable, hence data().
        started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                   environment.data(), dir.c_str(), &si, &pi);
        whyNot = started ? 0 : ::GetLastError();
        // A start that worked leaves whyNot at 0 and ends the loop too. There are at most five
        // attempts, with 50 ms between them.
        if (whyNot != ERROR_INTERNAL_ERROR || attempt == 5) break;
        ::Sleep(50);
    }
    // Closed before the throw below, so a failed start leaves no handles open.
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    if (!started) throw std::runtime_error("cannot start " + program + " (error " + std::to_string(whyNot) + ")");
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    // A crash shows up as a negative number: 0xC0000005 becomes -1073741819.
    return static_cast<int>(code);
}

// Windows has no device nodes in folders.
bool Sandbox::makeDevice(const std::string&, unsigned) const { return false; }

void useStateOf(const Sandbox& box) {
    ::_wputenv_s(L"LOCALAPPDATA", platform::wideOf(box.state).c_str());
    ::_wputenv_s(L"APPDATA", platform::wideOf(box.settings).c_str());
}

std::string newTemporaryDirectory() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        const std::filesystem::path dir = base / ("vexo-test-" + std::to_string(random()));
        // create_directory gives false when the name is already taken, and the loop then draws
        // another; other errors throw.
        if (std::filesystem::create_directory(dir)) return dir.string();
    }
}

}  // namespace vt
