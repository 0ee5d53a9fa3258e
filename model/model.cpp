#include "model/model.h"

namespace model {

BoxTable boxes{};
PointTable points{};
float boxCount = 0, pointCount = 0, extraHeader = 0;

float cursorX = 0, cursorY = 0, cursorStep = 0, drawColor = 0, underCursor = 0;
float moveDX = 0, moveDY = 0, fillMode = 0, clickPhase = 0;
std::string levelNum, installPath;
float loadingConfig = 0, loadingLevel = 0;

void resetModel() {
    boxes = BoxTable{};
    points = PointTable{};
    boxCount = pointCount = extraHeader = 0;
    cursorX = cursorY = cursorStep = drawColor = underCursor = 0;
    moveDX = moveDY = fillMode = clickPhase = 0;
    levelNum.clear();
    installPath.clear();
    loadingConfig = loadingLevel = 0;
}

}  // namespace model
