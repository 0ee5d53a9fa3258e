/*
 * Turns the level in the global model into JSON and back. Both directions go through each object
 * table's visit, which hands a callback one field at a time and stores what the callback returns:
 * writers return the held value, the reader returns the one from the JSON. Parsing and filling the
 * model are separate steps, and both refuse bad input with a JsonRefusal that carries the JSON
 * Pointer of the place. Filling resets the model first, so after a refusal the former level is
 * gone.
 */
#include "app/vexolevel/level_json.h"

#include <cmath>
#include <set>
#include <string_view>

#include "app/vexolevel/item_text.h"
#include "app/vexolevel/object_tables.h"
#include "levelfile/level_records.h"
#include "model/model.h"

namespace vexolevel {

namespace {

using levelfile::Item;

std::string pointerTo(const std::string& parent, std::string_view key) {
    std::string escaped;
    // JSON Pointer keeps / as its separator and ~ as its escape, so a key a/b~c becomes a~1b~0c.
    // Going character by character keeps the ~ of a fresh ~1 from being escaped again.
    for (const char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return parent + "/" + escaped;
}

std::string pointerTo(const std::string& parent, std::size_t index) { return parent + "/" + std::to_string(index); }

float numberOf(const LevelJson& value, const std::string& path) {
    // Nothing is converted: true or the text "3" is refused, not read as a number.
    if (!value.is_number()) throw JsonRefusal(path, std::string("must be a number, not ") + value.type_name());
    const float v = value.get<float>();
    if (!std::isfinite(v)) throw JsonRefusal(path, "a number is too large for single precision");
    return v;
}

const LevelJson& memberOf(const LevelJson& object, const char* key, const std::string& path) {
    const auto it = object.find(key);
    // The pointer names the absent member itself, not the object that lacks it.
    if (it == object.end()) throw JsonRefusal(pointerTo(path, key), "is missing");
    return *it;
}

// Fills one object in the order of its record. The kind comes first and, once stored, decides
// which further fields visit asks for; each of those must be in the JSON, and whatever else the
// JSON holds is refused afterwards.
void objectFromJson(const ObjectTable& t, int number, const LevelJson& object, const std::string& path) {
    if (!object.is_object()) throw JsonRefusal(path, std::string("must be an object, not ") + object.type_name());
    std::set<std::string, std::less<>> taken;
    t.visit(number, [&](const Item& item, float held) {
        const std::string field = pointerTo(path, item.field);
        taken.insert(item.field);
        if (!item.kept) {
            // A field without a place in the tables may be absent but not present: point 101 of
            // kind 4 is refused if it has a radius, since the value would be lost.
            if (object.contains(item.field))
                throw JsonRefusal(field, std::string(t.noun) + " " + std::to_string(number) + " cannot carry a " +
                                             item.field + ": only " + t.plural + " 1 to " +
                                             std::to_string(model::maxTagged) + " do");
            return held;
        }
        return numberOf(memberOf(object, item.field, path), field);
    });
    // Runs after the visit because only then is the set of fields for this kind complete. A speed
    // on a box of kind 5 ends here.
    for (const auto& [key, value] : object.items()) {
        if (taken.count(key) == 0)
            throw JsonRefusal(pointerTo(path, key), std::string("a ") + t.noun + " of kind " +
                                                        valueText(model::get(t.kinds, number)) + " has no " + key);
    }
}

// Follows the place being read, so that a number the library refuses as too
// large is refused at its JSON Pointer.
struct PathTracker : nlohmann::json_sax<LevelJson> {
    struct Level {
        bool array;
        std::size_t next = 0;  // the index the next array element takes
        std::string key;       // the key of the member being read
    };
    // The containers around the place being read, outermost first; empty at the top level.
    std::vector<Level> open;
    std::string failedAt;

    std::string here() const {
        std::string path;
        for (const Level& l : open) path = l.array ? pointerTo(path, l.next) : pointerTo(path, l.key);
        return path;
    }
    bool value() {
        // Counts an element once it has ended, so next is the index of the one being read. With
        // 1e99 as x1 of the second box, the first box has raised next to 1 and here() gives
        // /boxes/1/x1.
        if (!open.empty() && open.back().array) ++open.back().next;
        return true;
    }
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(std::int64_t) override { return value(); }
    bool number_unsigned(std::uint64_t) override { return value(); }
    bool number_float(float, const std::string&) override { return value(); }
    bool string(std::string&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        open.push_back({false, 0, {}});
        return true;
    }
    bool key(std::string& k) override {
        open.back().key = k;
        return true;
    }
    bool end_object() override {
        // The container goes first, so that value() counts it as an element of the array around it
        // and not in its own entry.
        open.pop_back();
        return value();
    }
    bool start_array(std::size_t) override {
        open.push_back({true, 0, {}});
        return true;
    }
    bool end_array() override {
        open.pop_back();
        return value();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // The library reports a number that is too large here instead of through number_float, so
        // the index has not moved on yet. Returning false ends the parse.
        failedAt = here();
        return false;
    }
};

}  // namespace

// The test also catches negative zero, which valueText would write as -0.
std::string numberText(float v) { return v == 0 ? "0" : valueText(v); }

LevelJson parseLevelJson(const std::string& text) {
    constexpr int numberOverflow = 406;
    try {
        return LevelJson::parse(text);
    } catch (const LevelJson::out_of_range& e) {
        // Other errors, syntax errors among them, reach the caller as the library's own
        // exceptions.
        if (e.id != numberOverflow) throw;
        // The library names no place for it; reading again with the place followed finds it.
        PathTracker tracker;
        // The result is false by design, as the tracker stops at the number; only failedAt
        // matters.
        LevelJson::sax_parse(text, &tracker);
        throw JsonRefusal(tracker.failedAt, "a number is too large for single precision");
    }
}

LevelJson levelToJson() {
    LevelJson level = LevelJson::object();
    level["$schema"] = schemaName;
    level["extraHeader"] = model::level.extraHeader;
    for (const ObjectTable& t : objectTables()) {
        LevelJson list = LevelJson::array();
        const float count = t.count;
        // The count is a float and may have a fraction: 2.5 gives objects 1 and 2. The bound
        // t.most keeps i inside the table whatever the count says.
        for (int i = 1; i <= t.most && static_cast<float>(i) <= count; ++i) {
            LevelJson object = LevelJson::object();
            t.visit(i, [&object](const Item& item, float held) {
                if (item.kept) object[item.field] = held;
                return held;
            });
            list.push_back(std::move(object));
        }
        level[t.plural] = std::move(list);
    }
    return level;
}

// Expects the shape levelToJson gives: a missing member or a field that is no number makes the
// library throw. Each object goes on a line of its own.
std::string levelJsonText(const LevelJson& level) {
    std::string text = "{\n  \"$schema\": " + level.at("$schema").dump() + ",\n  \"extraHeader\": " +
                       numberText(level.at("extraHeader").get<float>());
    for (const ObjectTable& t : objectTables()) {
        const LevelJson& list = level.at(t.plural);
        text += std::string(",\n  \"") + t.plural + "\": [";
        for (std::size_t i = 0; i < list.size(); ++i) {
            text += i == 0 ? "\n    {" : ",\n    {";
            bool first = true;
            for (const auto& [key, value] : list[i].items()) {
                text += (first ? "\"" : ",\"") + key + "\":" + numberText(value.get<float>());
                first = false;
            }
            text += "}";
        }
        text += list.empty() ? "]" : "\n  ]";
    }
    return text + "\n}\n";
}

namespace {

// numberText(v) at the end of text, a whole number without a string of its own.
void appendNumberText(std::string& text, float v) {
    char digits[16];
    if (v == 0) text += '0';
    else if (const char* end = wholeValueText(digits, v)) text.append(digits, static_cast<std::size_t>(end - digits));
    else text += valueText(v);
}

}  // namespace

// Writes the layout of levelJsonText straight from the model, without building a LevelJson in
// between.
std::string levelJsonTextNow() {
    std::string text;
    text.reserve(64 * 1024);
    text += std::string("{\n  \"$schema\": \"") + schemaName + "\",\n  \"extraHeader\": " +
            numberText(model::level.extraHeader);
    for (const ObjectTable& t : objectTables()) {
        text += std::string(",\n  \"") + t.plural + "\": [";
        const float count = t.count;
        // Declared outside the loop because its final value tells whether the list stayed empty:
        // still 1 means the bracket closes on the same line.
        int i = 1;
        for (; i <= t.most && static_cast<float>(i) <= count; ++i) {
            text += i == 1 ? "\n    {" : ",\n    {";
            bool first = true;
            t.visit(i, [&](const Item& item, float held) {
                if (!item.kept) return held;
                // The comma comes before a field, not after it, so fields skipped as not kept
                // leave no stray comma.
                if (!first) text += ',';
                first = false;
                text += '"';
                text += item.field;
                text += "\":";
                appendNumberText(text, held);
                return held;
            });
            text += "}";
        }
        text += i == 1 ? "]" : "\n  ]";
    }
    text += "\n}\n";
    return text;
}

void levelFromJson(const LevelJson& level) {
    model::resetModel();
    if (!level.is_object()) throw JsonRefusal("", std::string("a level must be an object, not ") + level.type_name());
    // Unknown names are refused before missing ones, so a misspelt "box" is reported as such and
    // not as "boxes" missing.
    for (const auto& [key, value] : level.items())
        if (key != "extraHeader" && key != "boxes" && key != "points" && key != "$schema")
            throw JsonRefusal(pointerTo("", key), "a level has no " + key);
    if (const auto it = level.find("$schema"); it != level.end() && !it->is_string())
        throw JsonRefusal("/$schema", std::string("must be a text naming the schema, not ") + it->type_name());
    model::level.extraHeader = numberOf(memberOf(level, "extraHeader", ""), "/extraHeader");
    for (const ObjectTable& t : objectTables()) {
        const std::string path = pointerTo("", t.plural);
        const LevelJson& list = memberOf(level, t.plural, "");
        if (!list.is_array()) throw JsonRefusal(path, std::string("must be an array, not ") + list.type_name());
        // Checked before any object is stored, since the position in the list becomes the object's
        // number in a table of fixed size.
        if (list.size() > static_cast<std::size_t>(t.most))
            throw JsonRefusal(path, std::to_string(list.size()) + " " + t.plural + ": a level holds at most " +
                                        std::to_string(t.most));
        t.count = static_cast<float>(list.size());
    }
    for (const ObjectTable& t : objectTables()) {
        const LevelJson& list = level.at(t.plural);
        // JSON counts from 0 and the tables from 1: /boxes/0 is box 1.
        for (std::size_t i = 0; i < list.size(); ++i)
            objectFromJson(t, static_cast<int>(i) + 1, list[i], pointerTo(pointerTo("", t.plural), i));
    }
}

}  // namespace vexolevel
