/*
 * Fills the model's tables and saves them through the level writer, in a scratch directory made on
 * first use and deleted at exit. fullLevel() resets the global model and points the install path
 * there, so call it before setting up other model state.
 */
#include "bench/full_level.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "levelfile/level_file.h"
#include "model/model.h"

// Removed when the bench ends, so never destroyed before that.
const std::string& benchDir() {
    static const std::string* dir = [] {
        struct stat st {};
        std::string pattern = (::stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp") + std::string("/vexo-bench-XXXXXX");
        const std::string* made = new std::string(std::string(mkdtemp(pattern.data())) + "/");
        // atexit takes no captures, so the handler reads the static dir, which is set long before
        // it runs.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return made;
    }();
    return *dir;
}

void fullLevel(bool fractions) {
    // A quarter is exact in binary: box 1 gets x1 = 3.25 and x2 = 43.25, unrounded.
    const float f = fractions ? 0.25f : 0.0f;
    model::resetModel();
    model::editor.installPath = benchDir();
    model::editor.levelNum.assign(1, '1');  // not = "1": GCC 12 warns falsely (-Wrestrict) on that
    model::level.boxCount = model::maxBoxes;
    model::level.pointCount = model::maxPoints;
    // Entries count from 1, and one loop serves both tables because both limits are 200.
    for (int i = 1; i <= model::maxBoxes; ++i) {
        const float x = static_cast<float>(i) * 3;
        model::level.boxes.kind[i] = i % 2 ? 3 : 5;
        model::level.boxes.x1[i] = x + f;
        model::level.boxes.y1[i] = 100 + f;
        model::level.boxes.x2[i] = x + 40 + f;
        model::level.boxes.y2[i] = 120 + f;
        model::level.boxes.time[i] = 400;
        model::level.boxes.auxX[i] = 600;
        model::level.boxes.auxY[i] = 300;
        model::level.boxes.speed[i] = 100;
        if (i <= model::maxTagged) model::level.boxes.tag[i] = 1;
        model::level.points.kind[i] = 4;
        model::level.points.x[i] = x + f;
        model::level.points.y[i] = 250 + f;
        if (i <= model::maxTagged) {
            model::level.points.radius[i] = 10;
            model::level.points.jForce[i] = 20;
        }
    }
    levelfile::writeLevelFile();
}

void durableWrite(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed open gives -1, on which write fails too, so this stops the bench for either.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    // Renaming only after the sync keeps a crash from leaving the name on unwritten bytes.
    std::rename(tmp.c_str(), path.c_str());
    const std::size_t slash = path.rfind('/');
    const int dir = ::open(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}
