#include "app/vexolevel/level_json.h"

#include <cmath>
#include <optional>
#include <set>
#include <string_view>

#include "app/vexolevel/item_text.h"
#include "app/vexolevel/object_tables.h"
#include "levelfile/level_records.h"
#include "model/model.h"

namespace vexolevel {

namespace {

using levelfile::Item;

// Whole numbers print as integers where that is not longer: 100, not 100.0.
LevelJson numberJson(float v) {
    if (v == 0) return 0;
    const LevelJson asFloat = v;
    if (std::fabs(v) < 0x1p63f && v == std::trunc(v)) {
        const LevelJson asInteger = static_cast<std::int64_t>(v);
        if (asInteger.dump().size() <= asFloat.dump().size()) return asInteger;
    }
    return asFloat;
}

std::string pointerTo(const std::string& parent, std::string_view key) {
    std::string escaped;
    for (const char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return parent + "/" + escaped;
}

std::string pointerTo(const std::string& parent, std::size_t index) { return parent + "/" + std::to_string(index); }

float numberOf(const LevelJson& value, const std::string& path) {
    if (!value.is_number()) throw JsonRefusal(path, std::string("must be a number, not ") + value.type_name());
    return value.get<float>();
}

const LevelJson& memberOf(const LevelJson& object, const char* key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) throw JsonRefusal(pointerTo(path, key), "is missing");
    return *it;
}

void objectFromJson(const ObjectTable& t, int number, const LevelJson& object, const std::string& path) {
    if (!object.is_object()) throw JsonRefusal(path, std::string("must be an object, not ") + object.type_name());
    std::set<std::string, std::less<>> taken;
    t.visit(number, [&](const Item& item, float held) {
        const std::string field = pointerTo(path, item.field);
        taken.insert(item.field);
        if (!item.kept) {
            if (object.contains(item.field))
                throw JsonRefusal(field, std::string(t.noun) + " " + std::to_string(number) + " cannot carry a " +
                                             item.field + ": only " + t.plural + " 1 to " +
                                             std::to_string(model::maxTagged) + " do");
            return held;
        }
        return numberOf(memberOf(object, item.field, path), field);
    });
    for (const auto& [key, value] : object.items()) {
        if (taken.count(key) == 0)
            throw JsonRefusal(pointerTo(path, key), std::string("a ") + t.noun + " of kind " +
                                                        valueText(model::get(t.kinds, number)) + " has no " + key);
    }
}

// The first number in document order that single precision cannot hold,
// looked for no deeper than a level's own numbers lie.
std::optional<std::string> tooLarge(const nlohmann::ordered_json& value, const std::string& path, int depth = 3) {
    if (value.is_number_float() && !std::isfinite(static_cast<float>(value.get<double>()))) return path;
    if (depth == 0) return std::nullopt;
    if (value.is_object()) {
        for (const auto& [key, member] : value.items())
            if (auto found = tooLarge(member, pointerTo(path, key), depth - 1)) return found;
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (auto found = tooLarge(value[i], pointerTo(path, i), depth - 1)) return found;
    }
    return std::nullopt;
}

}  // namespace

LevelJson parseLevelJson(const std::string& text) {
    constexpr int numberOverflow = 406;
    try {
        return LevelJson::parse(text);
    } catch (const LevelJson::out_of_range& e) {
        if (e.id != numberOverflow) throw;
        // The library names no place for it; double precision finds the place.
        const auto wide = nlohmann::ordered_json::parse(text, nullptr, false);
        const auto path = wide.is_discarded() ? std::nullopt : tooLarge(wide, "");
        throw JsonRefusal(path.value_or(""), "a number is too large for single precision");
    }
}

LevelJson levelToJson() {
    LevelJson level = LevelJson::object();
    level["extraHeader"] = numberJson(model::level.extraHeader);
    for (const ObjectTable& t : objectTables()) {
        LevelJson list = LevelJson::array();
        const float count = t.count;
        for (int i = 1; i <= t.most && static_cast<float>(i) <= count; ++i) {
            LevelJson object = LevelJson::object();
            t.visit(i, [&object](const Item& item, float held) {
                if (item.kept) object[item.field] = numberJson(held);
                return held;
            });
            list.push_back(std::move(object));
        }
        level[t.plural] = std::move(list);
    }
    return level;
}

std::string levelJsonText(const LevelJson& level) {
    std::string text = "{\n  \"extraHeader\": " + level.at("extraHeader").dump();
    for (const ObjectTable& t : objectTables()) {
        const LevelJson& list = level.at(t.plural);
        text += std::string(",\n  ") + LevelJson(t.plural).dump() + ": [";
        for (std::size_t i = 0; i < list.size(); ++i) text += (i == 0 ? "\n    " : ",\n    ") + list[i].dump();
        text += list.empty() ? "]" : "\n  ]";
    }
    return text + "\n}\n";
}

void levelFromJson(const LevelJson& level) {
    model::resetModel();
    if (!level.is_object()) throw JsonRefusal("", std::string("a level must be an object, not ") + level.type_name());
    for (const auto& [key, value] : level.items())
        if (key != "extraHeader" && key != "boxes" && key != "points")
            throw JsonRefusal(pointerTo("", key), "a level has no " + key);
    model::level.extraHeader = numberOf(memberOf(level, "extraHeader", ""), "/extraHeader");
    for (const ObjectTable& t : objectTables()) {
        const std::string path = pointerTo("", t.plural);
        const LevelJson& list = memberOf(level, t.plural, "");
        if (!list.is_array()) throw JsonRefusal(path, std::string("must be an array, not ") + list.type_name());
        if (list.size() > static_cast<std::size_t>(t.most))
            throw JsonRefusal(path, std::to_string(list.size()) + " " + t.plural + ": a level holds at most " +
                                        std::to_string(t.most));
        t.count = static_cast<float>(list.size());
    }
    for (const ObjectTable& t : objectTables()) {
        const LevelJson& list = level.at(t.plural);
        for (std::size_t i = 0; i < list.size(); ++i)
            objectFromJson(t, static_cast<int>(i) + 1, list[i], pointerTo(pointerTo("", t.plural), i));
    }
}

}  // namespace vexolevel
