#include "bench/full_level.h"

#include <sys/stat.h>

#include <cstdlib>

#include "levelfile/level_file.h"
#include "model/model.h"

const std::string& benchDir() {
    static const std::string dir = [] {
        struct stat st {};
        std::string pattern = (::stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp") + std::string("/vexo-bench-XXXXXX");
        return std::string(mkdtemp(pattern.data())) + "/";
    }();
    return dir;
}

void fullLevel(bool fractions) {
    const float f = fractions ? 0.25f : 0.0f;
    model::resetModel();
    model::installPath = benchDir();
    model::levelNum.assign(1, '1');  // not = "1": GCC 12 warns falsely (-Wrestrict) on that
    model::boxCount = model::maxBoxes;
    model::pointCount = model::maxPoints;
    for (int i = 1; i <= model::maxBoxes; ++i) {
        const float x = static_cast<float>(i) * 3;
        model::boxes.kind[i] = i % 2 ? 3 : 5;
        model::boxes.x1[i] = x + f;
        model::boxes.y1[i] = 100 + f;
        model::boxes.x2[i] = x + 40 + f;
        model::boxes.y2[i] = 120 + f;
        model::boxes.time[i] = 400;
        model::boxes.auxX[i] = 600;
        model::boxes.auxY[i] = 300;
        model::boxes.speed[i] = 100;
        if (i <= model::maxTagged) model::boxes.tag[i] = 1;
        model::points.kind[i] = 4;
        model::points.x[i] = x + f;
        model::points.y[i] = 250 + f;
        if (i <= model::maxTagged) {
            model::points.radius[i] = 10;
            model::points.jForce[i] = 20;
        }
    }
    levelfile::writeLevelFile();
}
