#pragma once
// What the fuzz targets share. Each is a function of the input bytes; built
// for libFuzzer (VEXO_FUZZ_TARGET) one of them becomes the entry point, and
// the tests replay every kept input through the same functions.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Aborts on a broken invariant, so libFuzzer and a replaying test both stop there.
inline void require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

// A fresh directory under the temporary directory, ending in '/'.
std::string scratchDirectory();

int levelFile(const std::uint8_t* data, std::size_t size);
int numbers(const std::uint8_t* data, std::size_t size);
int editor(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

#ifdef VEXO_FUZZ_TARGET
#define VEXO_FUZZ_ENTRY(target) \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return target(data, size); }
#else
#define VEXO_FUZZ_ENTRY(target)
#endif
