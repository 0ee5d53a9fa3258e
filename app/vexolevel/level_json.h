#pragma once
// The level in the tables as JSON and back. Numbers are single precision,
// so the JSON keeps floats as floats: each prints as the shortest text that
// reads back to the same value.
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace vexolevel {

using LevelJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

// A JSON value that a level cannot hold, with the JSON Pointer to it.
struct JsonRefusal : std::runtime_error {
    std::string path;
    JsonRefusal(std::string where, const std::string& message) : std::runtime_error(message), path(std::move(where)) {}
};

// What "$schema" names: the schema of this JSON, doc/level.schema.json.
inline constexpr const char* schemaName = "level.schema.json";

// A number as JSON text: the shortest that reads back to the same single
// precision value; 0 for either zero.
std::string numberText(float v);

// {"$schema": schemaName, "extraHeader": v, "boxes": [...], "points": [...]}, each object with the
// fields its kind has in a level file.
LevelJson levelToJson();
// The same as text, one box or point a line.
std::string levelJsonText(const LevelJson& level);
// That text of the level in the tables, written straight from them.
std::string levelJsonTextNow();

// Parses JSON text; raises LevelJson::parse_error for text that is no JSON
// and JsonRefusal for a number too large for single precision.
LevelJson parseLevelJson(const std::string& text);

// Fills fresh tables from such JSON; raises JsonRefusal.
void levelFromJson(const LevelJson& level);

}  // namespace vexolevel
