/*
 * Gives the tests a throwaway game directory and runs the headless editor in it. A Sandbox makes
 * the directory with a config.dat that points at its own levels folder, and removes it all at the
 * end. runHeadless writes the key script there, starts the program and gathers its output files
 * into a Run, which can still be read after the next run has replaced those files. The remaining
 * helpers build expected texts or look into results.
 */
#include "tests/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/shared/page_image.h"
#include "platform/failure.h"
#include "tests/sandbox_run.h"

namespace vt {

namespace fs = std::filesystem;

Sandbox::Sandbox() {
    dir = newTemporaryDirectory();
    // The separator at the end is needed, since the path and a level's file name are joined as
    // they are.
    levels = dir + "/levels/";
    state = dir + "/state";
    settings = dir + "/settings";
    fs::create_directory(levels);
    writeFile("config.dat", "\"" + levels + "\"\r\n");
}

Sandbox::~Sandbox() {
    std::error_code ec;
    // A test may have taken rights away from the directory, which would stop the removal. Both
    // calls take an error code so that the destructor does not throw.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

// Binary mode keeps CRLF as given. The folder must exist already.
void Sandbox::writeFile(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(dir + "/" + relative, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that is not there reads as an empty string, so tests can poll for one still to come.
std::string Sandbox::readFile(const std::string& relative) const {
    std::ifstream in(dir + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

bool Sandbox::exists(const std::string& relative) const { return fs::exists(dir + "/" + relative); }

// Rows count from 1.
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
    // Without this, a run that writes no page would show the page of the run before.
    for (const char* f : {"page.png", "page.txt", "stdout.txt", "stderr.txt"}) fs::remove(box.dir + "/" + f);
    std::vector<std::string> args = wordsOf(options);
    for (const char* a : {"--shot", "page.png", "--text", "page.txt", "script.keys"}) args.push_back(a);
    Run run;
    run.status = runInSandbox(box, VEXO_HEADLESS_BIN, args, "stdout.txt", "stderr.txt", prefix);
    run.out = box.readFile("stdout.txt");
    run.err = box.readFile("stderr.txt");
    run.text = box.readFile("page.txt");
    run.pixels = shared::readPagePng(box.dir + "/page.png");
    return run;
}

// Splits at blanks only and knows no quotes, so an option's value cannot contain a blank.
std::vector<std::string> wordsOf(const std::string& words) {
    std::vector<std::string> list;
    std::istringstream in(words);
    for (std::string w; in >> w;) list.push_back(w);
    return list;
}

std::vector<std::uint8_t> readShot(const std::string& path) { return shared::readPagePng(path); }

// Returns -1 when f ends normally; exceptions other than Failure pass through.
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
