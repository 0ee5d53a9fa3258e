#include "model/model.h"

#include <cstring>
#include <type_traits>

namespace model {

Level level;
Editor editor;

static_assert(std::is_trivially_copyable_v<Level> && sizeof(Level) % sizeof(float) == 0, "a level is floats only");

bool sameLevel(const Level& a, const Level& b) { return std::memcmp(&a, &b, sizeof(Level)) == 0; }

void resetModel() {
    level = Level{};
    editor = Editor{};
}

}  // namespace model
