#include "model/model.h"

#include <cstring>
#include <type_traits>

namespace model {

Level level;
Editor editor;

static_assert(std::is_trivially_copyable_v<Level> && sizeof(Level) % sizeof(float) == 0, "a level is floats only");

bool sameLevel(const Level& a, const Level& b) { return std::memcmp(&a, &b, sizeof(Level)) == 0; }

namespace {

template <std::size_t N>
bool differ(const std::array<float, N>& a, const std::array<float, N>& b, int i) {
    const float x = get(a, i), y = get(b, i);
    return std::memcmp(&x, &y, sizeof x) != 0;
}

}  // namespace

bool slotDiffers(const BoxTable& a, const BoxTable& b, int i) {
    return differ(a.kind, b.kind, i) || differ(a.x1, b.x1, i) || differ(a.y1, b.y1, i) || differ(a.x2, b.x2, i) ||
           differ(a.y2, b.y2, i) || differ(a.time, b.time, i) || differ(a.auxX, b.auxX, i) ||
           differ(a.auxY, b.auxY, i) || differ(a.speed, b.speed, i) || differ(a.tag, b.tag, i);
}

bool slotDiffers(const PointTable& a, const PointTable& b, int i) {
    return differ(a.kind, b.kind, i) || differ(a.x, b.x, i) || differ(a.y, b.y, i) || differ(a.radius, b.radius, i) ||
           differ(a.jForce, b.jForce, i);
}

void resetModel() {
    level = Level{};
    editor = Editor{};
}

}  // namespace model
