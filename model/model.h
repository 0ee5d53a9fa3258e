#pragma once
// The level being edited and the editor state: plain global data that every
// part of the editor reads and writes directly.
#include <array>
#include <cmath>
#include <string>

namespace model {

constexpr int maxBoxes = 200;
constexpr int maxPoints = 200;
// Only the first hundred boxes carry a tag, the first hundred points a radius and a force.
constexpr int maxTagged = 100;

template <std::size_t N>
using Column = std::array<float, N + 1>;  // element 0 belongs to no object

struct BoxTable {
    Column<maxBoxes> kind, x1, y1, x2, y2, time, auxX, auxY, speed;
    Column<maxTagged> tag;
};

struct PointTable {
    Column<maxPoints> kind, x, y;
    Column<maxTagged> radius, jForce;
};

// The object number a value names, or -1 when it names no slot of any table.
inline int slotOf(float n) {
    if (!(n > -1.0f && n < 100000.0f)) return -1;
    return static_cast<int>(std::nearbyint(n));
}

// Reads of a slot a column does not have give 0; writes to it are dropped.
// Every access to the tables by object number goes through these two.
template <std::size_t N>
float get(const std::array<float, N>& column, int i) {
    return (i >= 0 && static_cast<std::size_t>(i) < N) ? column[static_cast<std::size_t>(i)] : 0.0f;
}
template <std::size_t N>
void put(std::array<float, N>& column, int i, float v) {
    if (i >= 0 && static_cast<std::size_t>(i) < N) column[static_cast<std::size_t>(i)] = v;
}

extern BoxTable boxes;
extern PointTable points;
extern float boxCount, pointCount, extraHeader;

// Editor state.
extern float cursorX, cursorY, cursorStep, drawColor, underCursor;
extern float moveDX, moveDY, fillMode, clickPhase;
extern std::string levelNum, installPath;  // bytes of code page 437
extern float loadingConfig, loadingLevel;

// Back to the state of program start: every number 0, both texts empty.
void resetModel();

}  // namespace model
