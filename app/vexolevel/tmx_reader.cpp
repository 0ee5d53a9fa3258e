/*
 * Reads a Tiled map into the level tables by way of the JSON form of a level. Layers with a table
 * property are gathered into LayerObjects, and their objects are sorted into numbered ones, parts
 * of boxes and new ones. Numbered objects become JSON fields, corrected from the shape where it
 * differs from the fields, and levelFromJson checks and stores them. New objects are placed after
 * that, because levelFromJson starts from fresh tables and placing adds behind what they hold.
 * Refusals by JSON Pointer are turned back into the map object they came from.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include <pugixml.hpp>

#include "app/vexolevel/item_text.h"
#include "app/vexolevel/level_json.h"
#include "app/vexolevel/level_tmx.h"
#include "app/vexolevel/tmx_shapes.h"
#include "core/box_tools.h"
#include "levelfile/level_records.h"
#include "core/point_tools.h"
#include "model/model.h"

namespace vexolevel {

namespace {

using namespace tmx;
using model::Table;

// A map object as read, with what a message needs to name it.
struct MapObject {
    int id = 0;
    std::string layer;
    Geometry geometry{Shape::rectangle};
    std::map<std::string, std::string, std::less<>> properties;  // name -> value as written

    std::string where() const { return "object " + std::to_string(id) + " in layer \"" + layer + "\""; }
    [[noreturn]] void refuse(const std::string& message) const { throw TmxRefusal(where() + ": " + message); }
    const std::string* property(std::string_view name) const {
        const auto it = properties.find(name);
        return it == properties.end() ? nullptr : &it->second;
    }
    float number(std::string_view name) const;
};

// A property's text as single precision; raises with `where` for what is no
// number or too large.
float numberIn(const std::string& text, std::string_view name, const std::string& where) {
    // Read as double first, so that 1e39 still parses and is told apart from text that is no
    // number once the cast to float makes it infinite.
    double v = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    if (ec == std::errc::result_out_of_range || (ec == std::errc{} && std::isinf(static_cast<float>(v))))
        throw TmxRefusal(where + ": " + std::string(name) + ": " + text + " is too large for single precision");
    // The end test turns away 12px, which stops at the p; isfinite turns away nan, which
    // from_chars accepts.
    if (ec != std::errc{} || stop != end || !std::isfinite(v))
        throw TmxRefusal(where + ": " + std::string(name) + ": \"" + text + "\" is no number");
    return static_cast<float>(v);
}

float MapObject::number(std::string_view name) const {
    const std::string* text = property(name);
    if (!text) refuse(std::string(name) + " is missing");
    return numberIn(*text, name, where());
}

std::map<std::string, std::string, std::less<>> propertiesOf(pugi::xml_node node) {
    std::map<std::string, std::string, std::less<>> all;
    // The value stands in the attribute or, without one, in the element's text; of two properties
    // with one name the later wins.
    for (pugi::xml_node p : node.child("properties").children("property"))
        all[p.attribute("name").value()] = p.attribute("value") ? p.attribute("value").value() : p.text().get();
    return all;
}

// Geometry is double precision: a box's width may exceed what single precision holds.
double attributeNumber(pugi::xml_node node, const char* name, const std::string& where) {
    const pugi::xml_attribute a = node.attribute(name);
    // A missing attribute counts as 0, so a point object without width and height gets a size of
    // 0.
    if (!a) return 0;
    const std::string text = a.value();
    double v = 0;
    const char* begin = text.data() + (text.starts_with("+") ? 1 : 0);
    const auto [stop, ec] = std::from_chars(begin, text.data() + text.size(), v);
    if (ec != std::errc{} || stop != text.data() + text.size() || !std::isfinite(v))
        throw TmxRefusal(where + ": " + name + ": \"" + text + "\" is no number");
    return v;
}

Geometry geometryOf(pugi::xml_node object, const std::string& where) {
    // A shape other than ellipse or point, a polygon for instance, is taken as a rectangle from
    // the object's own x, y, width and height.
    Geometry g{object.child("ellipse") ? Shape::ellipse : object.child("point") ? Shape::point : Shape::rectangle};
    g.x = attributeNumber(object, "x", where);
    g.y = attributeNumber(object, "y", where);
    g.width = attributeNumber(object, "width", where);
    g.height = attributeNumber(object, "height", where);
    return g;
}

struct LayerObjects {
    Table table;
    std::optional<float> kind;  // what objects added to the layer become
    std::vector<MapObject> objects;
};

// The object layers that hold a table, in map order, also inside group
// layers; other layers are not the level's.
void addLayersOf(pugi::xml_node parent, std::vector<LayerObjects>& found) {
    for (pugi::xml_node layer : parent.children()) {
        // Groups are walked where they stand, which keeps map order; that order decides between
        // equal numbers and sets the order in which new objects are placed.
        if (std::string_view(layer.name()) == "group") addLayersOf(layer, found);
        if (std::string_view(layer.name()) != "objectgroup") continue;
        const auto props = propertiesOf(layer);
        const auto table = props.find(tableProperty);
        if (table == props.end()) continue;
        const std::string name = layer.attribute("name").value();
        LayerObjects l{table->second == tableName(Table::points) ? Table::points : Table::boxes, std::nullopt, {}};
        if (table->second != tableName(Table::points) && table->second != tableName(Table::boxes))
            throw TmxRefusal("layer \"" + name + "\": table: \"" + table->second + "\" is neither box nor point");
        if (const auto kind = props.find(kindProperty); kind != props.end())
            l.kind = numberIn(kind->second, kindProperty, "layer \"" + name + "\"");
        for (pugi::xml_node o : layer.children("object")) {
            MapObject m;
            // Id and layer come first, since where() names the object with them if its geometry is
            // refused.
            m.id = o.attribute("id").as_int();
            m.layer = name;
            m.geometry = geometryOf(o, m.where());
            m.properties = propertiesOf(o);
            l.objects.push_back(std::move(m));
        }
        found.push_back(std::move(l));
    }
}

// A field of a stored object, moved where its object was moved in Tiled.
void takeMoved(LevelJson& fields, const char* x, const char* y, double toX, double toY, bool moved) {
    if (!moved) return;
    fields[x] = static_cast<float>(toX);
    fields[y] = static_cast<float>(toY);
}

// Corners from a rectangle, in the order the box stored them.
void cornersFrom(LevelJson& box, const Geometry& g) {
    // Both orders are read before a corner is overwritten. A box with x1 50 and x2 10 whose
    // rectangle now has x 20 and width 40 gets x1 60 and x2 20.
    const bool leftToRight = box["x1"].get<float>() <= box["x2"].get<float>();
    const bool topToBottom = box["y1"].get<float>() <= box["y2"].get<float>();
    const double right = g.x + g.width, bottom = g.y + g.height;
    box["x1"] = static_cast<float>(leftToRight ? g.x : right);
    box["x2"] = static_cast<float>(leftToRight ? right : g.x);
    box["y1"] = static_cast<float>(topToBottom ? g.y : bottom);
    box["y2"] = static_cast<float>(topToBottom ? bottom : g.y);
}

float fieldOf(const LevelJson& o, const char* name) {
    const auto it = o.find(name);
    return it == o.end() ? 0.0f : it->get<float>();
}

// The stored fields of a numbered object, its geometry applied where Tiled changed it.
LevelJson storedObject(Table table, const MapObject& m, const std::map<std::string, const MapObject*>& parts) {
    LevelJson o = LevelJson::object();
    // The number only sets the order and is left out; other properties must be numbers, and
    // whether a level knows the field is left to levelFromJson.
    for (const auto& [name, text] : m.properties)
        if (name != numberProperty) o[name] = numberIn(text, name, m.where());
    if (!o.contains(kindProperty)) m.refuse("kind is missing");
    const float kind = o[kindProperty].get<float>();
    const Geometry& g = m.geometry;
    if (table == Table::points) {
        // The shape that the fields would give is compared with the one in the map. If they agree,
        // the fields stay as written, without a round trip through the geometry; if not, the shape
        // wins.
        const Geometry was = pointGeometry(kind, fieldOf(o, "x"), fieldOf(o, "y"), fieldOf(o, "radius"));
        if (sameGeometry(g, was)) return o;
        o["x"] = static_cast<float>(g.shape == Shape::point ? g.x : centreX(g));
        o["y"] = static_cast<float>(g.shape == Shape::point ? g.y : centreY(g));
        const auto look = render::lookOf(table, kind);
        // Only the width sets the radius, 60 giving 30, and only if it changed, so that a mere
        // move keeps the stored radius.
        if (look && look->shape == render::Shape::flatEllipse && !sameValue(g.width, was.width))
            o["radius"] = static_cast<float>(g.width / 2);
        return o;
    }
    // cornersFrom reads all four as numbers, so a missing one has to be refused by name first.
    for (const char* corner : {"x1", "y1", "x2", "y2"})
        if (!o.contains(corner)) m.refuse(std::string(corner) + " is missing");
    const auto look = render::lookOf(table, kind);
    const bool circles = look && look->shape == render::Shape::twoCircles;
    const Geometry was = boxGeometry(kind, fieldOf(o, "x1"), fieldOf(o, "y1"), fieldOf(o, "x2"), fieldOf(o, "y2"));
    // The object itself shows the first circle and its part the second, so each moves its own
    // corner; only the centres count, and without the part x2 and y2 stay as written.
    if (circles) {
        takeMoved(o, "x1", "y1", centreX(g), centreY(g), !sameGeometry(g, was));
        if (const auto p = parts.find(secondCornerPart); p != parts.end()) {
            const Geometry& second = p->second->geometry;
            takeMoved(o, "x2", "y2", centreX(second), centreY(second),
                      !sameGeometry(second, secondCircle(fieldOf(o, "x2"), fieldOf(o, "y2"))));
        }
    } else if (!sameGeometry(g, was)) {
        cornersFrom(o, g);
    }
    // The extra point applies only where the box carries both fields, so a part left over cannot
    // add them to a box without.
    if (const auto p = parts.find(extraPointPart); p != parts.end() && o.contains("auxX") && o.contains("auxY")) {
        const Geometry& aux = p->second->geometry;
        takeMoved(o, "auxX", "auxY", aux.x, aux.y, !sameGeometry(aux, extraPoint(fieldOf(o, "auxX"), fieldOf(o, "auxY"))));
    }
    return o;
}

struct Numbered {
    float number;
    const MapObject* object;
};

// An object added in Tiled, placed with the tool of its layer's kind as the
// editor places it: corners at the geometry's, an extra point on the first corner.
void placeNew(Table table, float kind, const MapObject& m) {
    const Geometry& g = m.geometry;
    const bool point = g.shape == Shape::point;
    const double x1 = g.x, y1 = g.y, x2 = g.x + g.width, y2 = g.y + g.height;
    // The geometry is double and 1e39 gets past attributeNumber, so it is refused before the casts
    // below.
    for (const double v : {x1, y1, x2, y2})
        if (!std::isfinite(static_cast<float>(v))) m.refuse("its place is too large for single precision");
    // The tools are given only a key, so the place goes through the editor's cursor, which has to
    // be set before each press.
    auto cursorTo = [](double x, double y) {
        model::editor.cursorX = static_cast<float>(x);
        model::editor.cursorY = static_cast<float>(y);
    };
    if (table == Table::points) {
        // The count already holds the stored objects and the new ones placed before this.
        if (model::level.pointCount + 1 > model::maxPoints) m.refuse("a level holds at most 200 points");
        const std::string key = core::pointToolKey(kind);
        if (key.empty()) m.refuse("no tool places points of kind " + valueText(kind));
        cursorTo(point ? g.x : centreX(g), point ? g.y : centreY(g));
        core::placePoint(key);
        return;
    }
    if (model::level.boxCount + 1 > model::maxBoxes) m.refuse("a level holds at most 200 boxes");
    const std::string key = core::boxToolKey(kind);
    if (key.empty()) {
        // No tool makes this kind: the box gets its kind and corners, its slot's zeros for the rest.
        const auto look = render::lookOf(table, kind);
        const bool circle = g.shape == Shape::ellipse && look && look->shape == render::Shape::twoCircles;
        // The count goes up first, because slotOf derives the new box's slot from the new count.
        model::level.boxCount = model::level.boxCount + 1;
        const int i = model::slotOf(model::level.boxCount);
        model::put(model::level.boxes.kind, i, kind);
        model::put(model::level.boxes.x1, i, static_cast<float>(circle ? centreX(g) : x1));
        model::put(model::level.boxes.y1, i, static_cast<float>(circle ? centreY(g) : y1));
        model::put(model::level.boxes.x2, i, static_cast<float>(circle ? centreX(g) : x2));
        model::put(model::level.boxes.y2, i, static_cast<float>(circle ? centreY(g) : y2));
        return;
    }
    // Phase 0 makes the first press start a box, whatever was pending in the editor.
    model::editor.clickPhase = 0;
    cursorTo(x1, y1);
    core::pressBoxTool(key);
    cursorTo(x2, y2);
    core::pressBoxTool(key);
    // A phase still open after two presses means that the tool wants a third point.
    if (model::editor.clickPhase != 0) {
        cursorTo(x1, y1);
        core::pressBoxTool(key);
    }
}

// The object a JSON Pointer of the level names, for a refusal of it.
std::string placeOf(const JsonRefusal& e, const std::vector<const MapObject*>& boxes,
                    const std::vector<const MapObject*>& points) {
    const std::string& path = e.path;
    // /boxes/3/x2 gives index 3 and field x2; the index counts in the sorted list, not by the
    // number property.
    for (const auto& [prefix, list] : {std::pair{std::string("/boxes"), &boxes}, std::pair{std::string("/points"), &points}}) {
        if (!path.starts_with(prefix)) continue;
        // A path to the whole list is named by the object at index maxBoxes, the first beyond that
        // many.
        if (path == prefix) return list->at(static_cast<std::size_t>(model::maxBoxes))->where();
        const std::size_t end = path.find('/', prefix.size() + 1);
        const std::size_t index = std::stoul(path.substr(prefix.size() + 1, end - prefix.size() - 1));
        const std::string field = end == std::string::npos ? "" : path.substr(end + 1) + ": ";
        return list->at(index)->where() + ": " + field;
    }
    return "map property " + path.substr(1) + ": ";
}

}  // namespace

void levelFromTmx(const std::string& text) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        const auto at = static_cast<std::size_t>(parsed.offset);
        const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(std::min(at, text.size())), '\n');
        throw TmxRefusal("line " + std::to_string(line) + ": " + parsed.description());
    }
    const pugi::xml_node map = doc.child("map");
    if (!map) throw TmxRefusal("no <map>: this is no Tiled map");
    const auto mapProperties = propertiesOf(map);
    const auto extra = mapProperties.find(extraHeaderProperty);
    if (extra == mapProperties.end()) throw TmxRefusal("the map has no property extraHeader");

    // parts and numbered keep pointers into these vectors, so layers must not change once they are
    // filled.
    std::vector<LayerObjects> layers;
    addLayersOf(map, layers);
    // Parts of boxes by the box number they name.
    std::map<float, std::map<std::string, const MapObject*>> parts;
    std::vector<Numbered> numbered[2];
    for (const LayerObjects& l : layers)
        for (const MapObject& m : l.objects) {
            const std::size_t t = l.table == Table::boxes ? 0 : 1;
            // Part and box are tested before the number, so an object with all three counts as a
            // part. Parts in a points layer are dropped, and of two with the same box and name the
            // later wins.
            if (m.property(partProperty) && m.property(boxProperty)) {
                if (l.table == Table::boxes) parts[m.number(boxProperty)][*m.property(partProperty)] = &m;
            } else if (m.property(numberProperty)) {
                numbered[t].push_back({m.number(numberProperty), &m});
            }
        }

    LevelJson level = LevelJson::object();
    level["extraHeader"] = numberIn(extra->second, extraHeaderProperty, "map property");
    std::vector<const MapObject*> origins[2];
    for (std::size_t t = 0; t < 2; ++t) {
        const Table table = t == 0 ? Table::boxes : Table::points;
        // Numbers only order the objects and may have gaps: 1, 2, 4 become indexes 0, 1, 2.
        // Objects with equal numbers, such as a copy that kept its properties, all stay, in map
        // order.
        std::stable_sort(numbered[t].begin(), numbered[t].end(),
                         [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
        LevelJson list = LevelJson::array();
        for (const Numbered& n : numbered[t]) {
            static const std::map<std::string, const MapObject*> none;
            const auto p = parts.find(n.number);
            LevelJson o = storedObject(table, *n.object, t == 0 && p != parts.end() ? p->second : none);
            // Deleting objects in Tiled moves later ones down, as Delete does in the
            // editor: one that comes to carry a tag, radius or force gets the 0 its slot holds.
            if (list.size() < static_cast<std::size_t>(model::maxTagged)) {
                // list.size() is the slot this object takes, since it is added only below.
                const float kind = levelfile::kindAsWritten(o[kindProperty].get<float>());
                if (t == 0 && kind == 5 && !o.contains("tag")) o["tag"] = 0.0f;
                if (t == 1 && kind == 4 && !o.contains("radius")) o["radius"] = 0.0f;
                if (t == 1 && kind == 4 && !o.contains("jForce")) o["jForce"] = 0.0f;
            }
            list.push_back(std::move(o));
            // Runs in step with list, so that placeOf can use a JSON index to find the map object.
            origins[t].push_back(n.object);
        }
        level[t == 0 ? "boxes" : "points"] = std::move(list);
    }
    try {
        levelFromJson(level);
    } catch (const JsonRefusal& e) {
        throw TmxRefusal(placeOf(e, origins[0], origins[1]) + e.what());
    }
    for (const LayerObjects& l : layers)
        for (const MapObject& m : l.objects) {
            // The same tests as above leave only what is new; an object with a part but no box
            // property, or the reverse, counts as new if it has no number.
            if (m.property(numberProperty) || (m.property(partProperty) && m.property(boxProperty))) continue;
            if (!l.kind) m.refuse("an object added here has no kind: add it to the layer of its kind");
            placeNew(l.table, *l.kind, m);
        }
}

}  // namespace vexolevel
