#pragma once
// The level being edited and the editor state: two plain global values that
// every part of the editor reads and writes directly, and that are copied,
// compared and reset as wholes.
#include <array>
#include <cmath>
#include <span>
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

enum class Table { boxes = 1, points = 2 };

// Everything a level file holds.
struct Level {
    BoxTable boxes{};
    PointTable points{};
    float boxCount = 0, pointCount = 0, extraHeader = 0;
};

// Everything the editor remembers between two keys besides the level and the page.
struct Editor {
    float cursorX = 0, cursorY = 0, cursorStep = 0, drawColor = 0, underCursor = 0;
    float moveDX = 0, moveDY = 0, fillMode = 0, clickPhase = 0;
    std::string levelNum, installPath;  // bytes of code page 437
    float loadingConfig = 0, loadingLevel = 0;
    // The key of the box tool that placed the first corner of the box being
    // placed, so that an Undo back into a placement brings it back too.
    std::string boxStartedWith;
    // The property editor's working values, set afresh by each call of it;
    // fieldIndex is 0 while it does not run.
    Table editTable = Table::boxes;
    float selBox = 0, selPoint = 0;
    float fieldIndex = 0, fieldCount = 0;
    float prevSel = 0;  // one value shared by both tables
    float panelShown = 0;

    bool operator==(const Editor&) const = default;
};

extern Level level;
extern Editor editor;

// Bit for bit, so that a value's sign or NaN pattern counts as a change.
bool sameLevel(const Level& a, const Level& b);

// Whether any value of object i differs between two tables, by the bits.
bool slotDiffers(const BoxTable& a, const BoxTable& b, int i);
bool slotDiffers(const PointTable& a, const PointTable& b, int i);
// Whether every value of the objects up to `boxes` and `points` is the same
// in both levels, by the bits; the counts and what lies beyond are not compared.
bool sameObjectsUpTo(const Level& a, const Level& b, int boxes, int points);

// Back to the state of program start: every number 0, both texts empty.
void resetModel();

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
// The same for a column chosen at run time.
inline float get(std::span<const float> column, int i) {
    return (i >= 0 && static_cast<std::size_t>(i) < column.size()) ? column[static_cast<std::size_t>(i)] : 0.0f;
}
inline void put(std::span<float> column, int i, float v) {
    if (i >= 0 && static_cast<std::size_t>(i) < column.size()) column[static_cast<std::size_t>(i)] = v;
}

// The kind of object `number` of table t.
inline float kindOf(Table t, int number) { return t == Table::boxes ? get(level.boxes.kind, number) : get(level.points.kind, number); }

}  // namespace model
