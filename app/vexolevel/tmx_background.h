#pragma once
// The picture under a map's objects: the empty page the editor starts on.
#include <string>

namespace vexolevel::tmx {

// One column of the empty page (black, with the separator line) as a PNG in
// base64; Tiled repeats it across the map.
std::string backgroundColumnPng();

}  // namespace vexolevel::tmx
