#pragma once
// The page as an 8-bit indexed PNG with the 16 colours as its palette.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/page.h"

namespace shared {

constexpr int maxScale = 16;

// Every page pixel becomes scale x scale image pixels (1 to maxScale).
// False when the file cannot be written.
bool writePagePng(const std::string& path, const platform::Page& p, int scale = 1);

// The same for width x height colour indices, row by row; a pixel of index 16
// is see-through.
bool writeIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height, int scale);

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // row-major colour indices
};

// An 8-bit indexed PNG; empty pixels when it cannot be read.
IndexedImage readIndexedPng(const std::string& path);

// Colour indices of an indexed 640 x 480 PNG; empty when it cannot be read.
std::vector<std::uint8_t> readPagePng(const std::string& path);

}  // namespace shared
