#pragma once
// The level in the tables as a Tiled map (TMX) and back.
#include <stdexcept>
#include <string>

namespace vexolevel {

// The level as a TMX map: an object layer per kind, every field of every
// object a float property, the background a black image layer.
std::string levelTmxText();

// Something in a map that a level cannot hold, with the map object (or the
// map itself) it is in.
struct TmxRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Fills fresh tables from such a map, also as Tiled rewrites it after an
// edit; raises TmxRefusal.
void levelFromTmx(const std::string& text);

// Whether text is XML rather than JSON, by its first character.
bool looksLikeXml(const std::string& text);

}  // namespace vexolevel
