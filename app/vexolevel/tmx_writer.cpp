/*
 * Builds the XML text of a Tiled map from the level held in model::level. levelTmxText writes the
 * map's attributes and a background image layer, then goes through the layers in the order
 * layers() gives and, for each, picks out the table entries that belong there. Writer turns such
 * an entry into one object, or two for boxes with a second circle or an extra point. Object ids
 * count up through the whole map, so the map's next free id is filled in last.
 */
#include <functional>
#include <sstream>

#include <pugixml.hpp>

#include "app/vexolevel/item_text.h"
#include "app/vexolevel/level_tmx.h"
#include "app/vexolevel/object_tables.h"
#include "app/vexolevel/tmx_background.h"
#include "app/vexolevel/tmx_shapes.h"
#include "model/model.h"
#include "platform/page.h"

namespace vexolevel {

namespace {

using namespace tmx;

std::string geometryText(double v) {
    // Float fields give geometry that single precision holds, or a sum of two that double precision holds.
    const float single = static_cast<float>(v);
    // A value that survives the trip through float is written as the float fields are. Others,
    // such as some differences of two corners, need the longer form below.
    if (double{single} == v) return valueText(single);
    std::ostringstream s;
    // 17 significant digits are enough for a double to read back as the same value.
    s.precision(17);
    s << v;
    return s.str();
}

void addProperty(pugi::xml_node properties, const char* name, float v) {
    pugi::xml_node p = properties.append_child("property");
    p.append_attribute("name") = name;
    p.append_attribute("type") = "float";
    // Negative zero also compares equal to 0, so both zeros are written as "0".
    p.append_attribute("value") = (v == 0 ? std::string("0") : valueText(v)).c_str();
}

void addTextProperty(pugi::xml_node properties, const char* name, const std::string& v) {
    pugi::xml_node p = properties.append_child("property");
    p.append_attribute("name") = name;
    p.append_attribute("value") = v.c_str();
}

// One Writer must serve all layers: its counter keeps object ids unique across the map and ends
// one past the last id given.
struct Writer {
    pugi::xml_node map;
    int nextObject = 1;

    // The object's properties, which Tiled wants before its shape.
    pugi::xml_node object(pugi::xml_node layer, const std::string& name, const Geometry& g) {
        pugi::xml_node o = layer.append_child("object");
        o.append_attribute("id") = nextObject++;
        o.append_attribute("name") = name.c_str();
        o.append_attribute("x") = geometryText(g.x).c_str();
        o.append_attribute("y") = geometryText(g.y).c_str();
        // Tiled gives a point object no size. A rectangle needs a size but no shape element, as it
        // is what an object without one is.
        if (g.shape != Shape::point) {
            o.append_attribute("width") = geometryText(g.width).c_str();
            o.append_attribute("height") = geometryText(g.height).c_str();
        }
        // The node is a handle into the document, so the caller can still fill it after the shape
        // element has been added behind it.
        pugi::xml_node properties = o.append_child("properties");
        if (g.shape == Shape::ellipse) o.append_child("ellipse");
        if (g.shape == Shape::point) o.append_child("point");
        return properties;
    }

    // The box's second circle or extra point, tied to it by its number.
    void part(pugi::xml_node layer, int number, const char* what, const Geometry& g) {
        // For box 7 the name reads "extra point of box 7". The name is for people; the two
        // properties below carry the same facts as data.
        pugi::xml_node props = object(layer, std::string(what) + " of box " + std::to_string(number), g);
        addProperty(props, boxProperty, static_cast<float>(number));
        addTextProperty(props, partProperty, what);
    }

    void mainObject(pugi::xml_node layer, const ObjectTable& t, int number, const Geometry& g) {
        pugi::xml_node props = object(layer, std::string(t.noun) + " " + std::to_string(number), g);
        addProperty(props, numberProperty, static_cast<float>(number));
        // The callback hands each value back as it got it, since writing a map is not meant to
        // alter the level. Items that are not kept get no property.
        t.visit(number, [&](const levelfile::Item& item, float held) {
            if (item.kept) addProperty(props, item.field, held);
            return held;
        });
    }

    // Writes the main object first, then the part that a single Tiled shape cannot hold. A kind
    // without a look gets its main object only.
    void box(pugi::xml_node layer, const ObjectTable& t, int i) {
        using model::get;
        const auto& b = model::level.boxes;
        const float kind = get(b.kind, i);
        mainObject(layer, t, i, boxGeometry(kind, get(b.x1, i), get(b.y1, i), get(b.x2, i), get(b.y2, i)));
        const auto look = render::lookOf(model::Table::boxes, kind);
        if (!look) return;
        // boxGeometry gave the circle around (x1, y1) only, so the one around (x2, y2) becomes an
        // object of its own.
        if (look->shape == render::Shape::twoCircles)
            part(layer, i, secondCornerPart, secondCircle(get(b.x2, i), get(b.y2, i)));
        if (look->shape == render::Shape::outlineAndAux)
            part(layer, i, extraPointPart, extraPoint(get(b.auxX, i), get(b.auxY, i)));
    }

    void point(pugi::xml_node layer, const ObjectTable& t, int j) {
        using model::get;
        const auto& p = model::level.points;
        mainObject(layer, t, j, pointGeometry(get(p.kind, j), get(p.x, j), get(p.y, j), get(p.radius, j)));
    }
};

// Kind numbers start at 1 in both tables, so the table must match too. Two empty kinds compare
// equal, which gathers the undrawn kinds in their hidden layer.
bool inLayer(const Layer& l, const Layer& of) { return l.table == of.table && l.kind == of.kind; }

}  // namespace

std::string levelTmxText() {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node map = doc.append_child("map");
    const std::vector<Layer> all = layers();
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"version", "1.8"},
             {"orientation", "orthogonal"},
             {"renderorder", "right-down"},
             {"width", std::to_string(mapWidth)},
             {"height", std::to_string(mapHeight)},
             {"tilewidth", std::to_string(tileSize)},
             {"tileheight", std::to_string(tileSize)},
             {"infinite", "0"},
             {"backgroundcolor", "#000000"},
             {"nextlayerid", std::to_string(all.size() + 2)},
         })
        map.append_attribute(name) = value.c_str();
    // Added now to keep its place among the attributes; the value is known only once all objects
    // are written.
    pugi::xml_attribute nextObjectId = map.append_attribute("nextobjectid");
    addProperty(map.append_child("properties"), extraHeaderProperty, model::level.extraHeader);

    // Tiled draws no map background colour into pictures; an image does.
    pugi::xml_node background = map.append_child("imagelayer");
    background.append_attribute("id") = 1;
    background.append_attribute("name") = "background";
    background.append_attribute("locked") = 1;
    // The image is one pixel wide, so it has to repeat to cover the map's width.
    background.append_attribute("repeatx") = 1;
    background.append_attribute("repeaty") = 1;
    pugi::xml_node image = background.append_child("image");
    image.append_attribute("format") = "png";
    image.append_attribute("width") = 1;
    image.append_attribute("height") = platform::pageHeight;
    pugi::xml_node data = image.append_child("data");
    data.append_attribute("encoding") = "base64";
    data.append_child(pugi::node_pcdata).set_value(backgroundColumnPng().c_str());

    Writer w{map};
    // The background took id 1. Ten object layers would get 2 to 11, which is why nextlayerid was
    // set to the number of layers plus 2.
    int id = 2;
    for (const Layer& l : all) {
        pugi::xml_node layer = map.append_child("objectgroup");
        layer.append_attribute("id") = id++;
        layer.append_attribute("name") = layerName(l).c_str();
        layer.append_attribute("color") = layerColour(l).c_str();
        if (!l.kind) layer.append_attribute("visible") = 0;
        pugi::xml_node props = layer.append_child("properties");
        if (l.kind) addProperty(props, kindProperty, *l.kind);
        addTextProperty(props, tableProperty, tableName(l.table));
        for (const ObjectTable& t : objectTables()) {
            const model::Table table = t.table;
            if (table != l.table) continue;
            const float count = t.count;
            // Entries count from 1. The count is a float from the level, so the table's own limit
            // bounds the loop as well: a count of 500 in a table of 200 stops at 200, and a count
            // of 0, below 0 or NaN gives no objects.
            for (int i = 1; i <= t.most && static_cast<float>(i) <= count; ++i) {
                if (!inLayer(layerOf(table, model::get(t.kinds, i)), l)) continue;
                if (table == model::Table::boxes) w.box(layer, t, i);
                else w.point(layer, t, i);
            }
        }
    }
    // With three objects, ids 1 to 3 are taken and this writes 4.
    nextObjectId.set_value(w.nextObject);
    std::ostringstream out;
    doc.save(out, " ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// Judges by the first character after white space, without parsing: "<" or a UTF-8 byte order mark
// counts as XML. Text that is empty or all white space does not, nor does JSON, which cannot start
// with either.
bool looksLikeXml(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && (text[first] == '<' || text.compare(first, 3, "\xEF\xBB\xBF") == 0);
}

}  // namespace vexolevel
