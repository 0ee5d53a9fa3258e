#pragma once
// The page as an 8-bit indexed PNG with the 16 colours as its palette.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/page.h"

namespace headless {

// False when the file cannot be written.
bool writePagePng(const std::string& path, const platform::Page& p);

// Colour indices of an indexed 640 x 480 PNG; empty when it cannot be read.
std::vector<std::uint8_t> readPagePng(const std::string& path);

}  // namespace headless
