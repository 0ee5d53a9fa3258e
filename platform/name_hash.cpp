#include "platform/name_hash.h"

#include <cstdint>

namespace platform {

// FNV-1a: stable across runs and machines, which file names need.
std::string shortHashOf(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    static constexpr char hex[] = "0123456789abcdef";
    std::string digits;
    for (int shift = 28; shift >= 0; shift -= 4) digits += hex[(h >> shift) & 15];
    return digits;
}

}  // namespace platform
