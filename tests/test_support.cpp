#include "tests/test_support.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/shared/page_image.h"
#include "platform/failure.h"

namespace vt {

namespace fs = std::filesystem;

Sandbox::Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "vexo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    levels = dir + "/levels/";
    state = dir + "/state";
    settings = dir + "/settings";
    fs::create_directory(levels);
    writeFile("config.dat", "\"" + levels + "\"\r\n");
}

Sandbox::~Sandbox() {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

void Sandbox::writeFile(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(dir + "/" + relative, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Sandbox::readFile(const std::string& relative) const {
    std::ifstream in(dir + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Sandbox::exists(const std::string& relative) const { return fs::exists(dir + "/" + relative); }

bool Sandbox::makeDevice(const std::string& relative, unsigned minor) const {
    return ::mknod((dir + "/" + relative).c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0;
}

std::string Run::row(int r) const {
    std::istringstream lines(text);
    std::string line;
    for (int i = 1; i <= r && std::getline(lines, line); ++i) {
    }
    return line;
}

int Run::count(int c) const {
    int n = 0;
    for (auto p : pixels) n += p == c;
    return n;
}

Run runHeadless(const Sandbox& box, const std::string& script, const std::string& options, const std::string& prefix) {
    box.writeFile("script.keys", script);
    for (const char* f : {"page.png", "page.txt", "stdout.txt", "stderr.txt"}) fs::remove(box.dir + "/" + f);
    std::string command = "cd '" + box.dir + "' && XDG_STATE_HOME='" + box.state + "' XDG_CONFIG_HOME='" + box.settings + "' " + prefix + " '" VEXO_HEADLESS_BIN "' " +
                          options + " --shot page.png --text page.txt script.keys >stdout.txt 2>stderr.txt </dev/null";
    int raw = std::system(command.c_str());
    Run run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = box.readFile("stdout.txt");
    run.err = box.readFile("stderr.txt");
    run.text = box.readFile("page.txt");
    run.pixels = shared::readPagePng(box.dir + "/page.png");
    return run;
}

std::vector<std::uint8_t> readShot(const std::string& path) { return shared::readPagePng(path); }

int failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Failure& e) {
        return e.number;
    }
    return -1;
}

std::string levelText(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

std::string fileLine(const std::string& operation, const std::string& path, const std::string& error) {
    return "vexoedit-headless: " + operation + " " + path + ": " + error + "\n";
}

}  // namespace vt
