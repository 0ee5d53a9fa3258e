// vexolevel tmx and dat of a Tiled map, with Tiled's own command-line tools
// as the client that reads, rewrites and draws the maps.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <vector>

#include "app/shared/page_image.h"
#include "levelfile/level_file.h"
#include "model/model.h"
#include "platform/page.h"
#include "tests/vexolevel_support.h"

namespace {

// Tiled in the sandbox: no display, its settings in the sandbox's home.
vt::ToolRun runTiled(const vt::Sandbox& box, const std::string& arguments) {
    // Only the first command in `arguments` gets these variables, as they stand before it as shell
    // assignments. The directory takes mode 700 because a Qt program expects a runtime directory
    // private to its user.
    return vt::runShell(box, "mkdir -p -m 700 run && XDG_RUNTIME_DIR=\"$PWD/run\" QT_QPA_PLATFORM=offscreen " + arguments);
}

// level -> tmx -> what Tiled writes when it rewrites the map -> dat.
struct Trip {
    // direct skips Tiled and rewritten goes through it, so a mismatch in rewritten alone points at
    // what Tiled changed in the map.
    std::string direct, rewritten;  // the level files dat gives
};

// Each call overwrites the same file names in the box and leaves trip.tmx there, which the
// round-trip test exports to JSON afterwards. The checks are EXPECT because ASSERT cannot be used
// in a function that returns a value.
Trip roundTrip(const vt::Sandbox& box, const std::string& level) {
    box.writeFile("trip.dat", level);
    const vt::ToolRun tmx = vt::runVexolevel(box, {"tmx", "trip.dat", "trip.tmx"});
    EXPECT_EQ(tmx.status, 0) << tmx.err;
    // With "-" as the output the level comes on standard output, so it is compared from `out`
    // without another file.
    const vt::ToolRun direct = vt::runVexolevel(box, {"dat", "trip.tmx", "-"});
    EXPECT_EQ(direct.status, 0) << direct.err;
    const vt::ToolRun tiled = runTiled(box, "tiled --export-map tmx trip.tmx tiled.tmx");
    EXPECT_EQ(tiled.status, 0) << tiled.err;
    const vt::ToolRun back = vt::runVexolevel(box, {"dat", "tiled.tmx", "-"});
    EXPECT_EQ(back.status, 0) << back.err;
    return {direct.out, back.out};
}

// RGBA pixels of a PNG; empty when unreadable.
std::vector<std::uint8_t> readRgba(const std::string& path, int& width) {
    // libpng's simplified reader wants the version set before the first call. The format must be
    // set after the header is read and before PNG_IMAGE_SIZE, which works out the buffer from it:
    // four bytes a pixel here. width is written only on success, so a caller's 0 survives a
    // failure.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    return pixels;
}

// Gives the index of the palette entry with the smallest squared RGB distance, so that a blended
// or slightly different shade can be compared with a page pixel's index. A bestDistance of -1
// means nothing has been tried yet, and on a tie the lower index stays.
int nearestColour(const std::uint8_t* rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int c = 0; c < 16; ++c) {
        const std::uint32_t p = platform::palette[static_cast<std::size_t>(c)];
        // A palette entry holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The
        // fourth byte of the RGBA pixel, its alpha, is not looked at.
        const long dr = long{rgb[0]} - (p >> 16 & 255), dg = long{rgb[1]} - (p >> 8 & 255), db = long{rgb[2]} - (p & 255);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) best = c, bestDistance = d;
    }
    return best;
}

// The share of the coloured pixels of vexolevel render's page that Tiled's
// rasterizer shows in the same colour at most one pixel away.
double pictureMatch(const vt::Sandbox& box, const std::string& level) {
    box.writeFile("look.dat", level);
    EXPECT_EQ(vt::runVexolevel(box, {"render", "look.dat", "ours.png"}).status, 0);
    EXPECT_EQ(vt::runVexolevel(box, {"tmx", "look.dat", "look.tmx"}).status, 0);
    const vt::ToolRun raster = runTiled(box, "tmxrasterizer look.tmx tiled.png");
    EXPECT_EQ(raster.status, 0) << raster.err;
    const std::vector<std::uint8_t> ours = shared::readPagePng(box.dir + "/ours.png");
    int width = 0;
    const std::vector<std::uint8_t> theirs = readRgba(box.dir + "/tiled.png", width);
    // ours has one byte a pixel and theirs four. Equal width and pixel count also mean equal
    // height, and the loops below index both pictures on the strength of this check.
    if (ours.empty() || width != platform::pageWidth || theirs.size() != ours.size() * 4) {
        ADD_FAILURE() << "pictures missing or of another size";
        return 0;
    }
    std::vector<int> seen(ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) seen[i] = nearestColour(&theirs[i * 4]);
    int coloured = 0, matched = 0;
    for (int y = 0; y < platform::pageHeight; ++y)
        for (int x = 0; x < platform::pageWidth; ++x) {
            const int c = ours[static_cast<std::size_t>(y * platform::pageWidth + x)];
            // Background pixels are left out, or a mostly empty page would score high whatever was
            // drawn on it.
            if (c == 0) continue;
            ++coloured;
            bool found = false;
            // A pixel of ours at (10, 5) counts as matched when Tiled has its colour at (11, 4),
            // but not at (12, 5). The search ends at the first hit, so a pixel adds at most one to
            // matched.
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds come first because && stops there: nx = -1 would otherwise read
                    // the last pixel of the row above.
                    found = nx >= 0 && ny >= 0 && nx < platform::pageWidth && ny < platform::pageHeight &&
                            seen[static_cast<std::size_t>(ny * platform::pageWidth + nx)] == c;
                }
            matched += found;
        }
    // A page without coloured pixels counts as a full match, which avoids dividing 0 by 0. With
    // 1000 coloured pixels, 990 matches give 0.99.
    return coloured == 0 ? 1 : static_cast<double>(matched) / coloured;
}

TEST(VexolevelTmx, LevelsComeBackThroughTiledByteForByte) {
    vt::Sandbox box;
    // One level as the writer saves any values: odd kinds, extreme and tiny numbers.
    model::resetModel();
    model::level.boxCount = 4;
    model::level.pointCount = 3;
    model::level.extraHeader = -1e-45f;
    // The rows hold kind, x1, y1, x2, y2, time, auxX, auxY and speed, in the order of the columns
    // below. 3.4028235e38 is the largest float and 1e-45f rounds to the smallest one above zero,
    // so lost digits or a flush to zero would show.
    const float box1[] = {3, 3.4028235e38f, 0.1f, -3.4028235e38f, 1.5e10f, 123456792, 1e-45f, 1e-45f, 16777216};
    const float box2[] = {6, 0.33333334f, -7.5f, -1e30f, 2, 0, 0, 0, 0};
    // The negative zero must keep its sign, and the box has no width or height.
    const float box3[] = {5, 1, 2, 1, 2, -0.0f, 3, 4, 5};
    const float box4[] = {3.5f, 100, 200, 50, 20, 9, 0, 0, 0};
    const float* rows[] = {box1, box2, box3, box4};
    auto& b = model::level.boxes;
    for (int i = 1; i <= 4; ++i) {
        const float* r = rows[i - 1];
        int k = 0;
        for (auto* column : {&b.kind, &b.x1, &b.y1, &b.x2, &b.y2, &b.time, &b.auxX, &b.auxY, &b.speed})
            model::put(*column, i, r[k++]);
        // The tag gets the same number as the speed, so the last value of a row is there whichever
        // of the two the writer saves for that kind.
        model::put(b.tag, i, r[8]);
    }
    auto& p = model::level.points;
    // Each row is kind, x, y, radius and jForce; -2 stands for a kind that has no drawing tool.
    const float points[3][5] = {{4, 1e-45f, 640, -5, 3.4028235e38f}, {4, 12345678, 0.1f, 1e6f, 0}, {-2, 5, 5, 0, 0}};
    for (int j = 1; j <= 3; ++j) {
        int k = 0;
        for (auto* column : {&p.kind, &p.x, &p.y}) model::put(*column, j, points[j - 1][k++]);
        model::put(p.radius, j, points[j - 1][3]);
        model::put(p.jForce, j, points[j - 1][4]);
    }
    vt::Sandbox scratch;
    // writeLevel saves the global model, so the counts and columns must be filled before it. Its
    // bytes are the expected text of the "odd values" case.
    levelfile::writeLevel(scratch.dir + "/odd.dat");
    model::resetModel();

    struct Case {
        const char* name;
        std::string level;
    };
    // The fixed seed repeats the same levels on each run. Both random cases draw from this one
    // generator, so the second continues where the first stopped.
    std::mt19937 random(24);
    const Case cases[] = {{"demo", vt::demoLevel()},
                          {"every kind", vt::everyKindLevel()},
                          {"full", vt::fullLevel()},
                          {"odd values", scratch.readFile("odd.dat")},
                          {"random values", vt::randomLevel(random)},
                          {"random values", vt::randomLevel(random)}};
    for (const Case& c : cases) {
        const Trip trip = roundTrip(box, c.level);
        EXPECT_EQ(trip.direct, c.level) << c.name;
        EXPECT_EQ(trip.rewritten, c.level) << c.name;
        // This reads the trip.tmx of the roundTrip call just above, and checks only that Tiled can
        // export it.
        const vt::ToolRun json = runTiled(box, "tiled --export-map json trip.tmx trip.json");
        EXPECT_EQ(json.status, 0) << c.name << json.err;
    }
}

TEST(VexolevelTmx, TiledDrawsTheMapAsTheEditorDrawsTheLevel) {
    vt::Sandbox box;
    EXPECT_GE(pictureMatch(box, vt::demoLevel()), 0.99);
    EXPECT_GE(pictureMatch(box, vt::everyKindLevel()), 0.99);
    // The full level has a lower limit than the other two, and its share is recorded and printed
    // so that a drift above 0.9 can still be noticed.
    const double full = pictureMatch(box, vt::fullLevel());
    RecordProperty("fullLevelMatch", std::to_string(full));
    std::printf("full level: %.1f %% of the coloured pixels within one pixel\n", 100 * full);
    EXPECT_GT(full, 0.9);
}

// The one place of `from` in text replaced; a failure when it is not there once.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    // A failed ASSERT leaves only this helper: the text stays as it was and the calling test goes
    // on, already marked as failed.
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The <object> element whose name attribute is `name`.
void removeObject(std::string& text, const std::string& name) {
    // The quotes on both sides keep "box 5" from matching "box 50" or "extra point of box 5". The
    // object must have child elements: a self-closing one has no end tag of its own, and the cut
    // would run on to the next object's.
    const std::size_t named = text.find("name=\"" + name + "\"");
    ASSERT_NE(named, std::string::npos) << name;
    const std::size_t start = text.rfind("<object ", named);
    const std::size_t end = text.find("</object>", named) + std::string("</object>").size();
    text.erase(start, end - start);
}

// The object goes in as the last of its layer, before the first closing tag after the layer's
// name.
void addToLayer(std::string& text, const std::string& layer, const std::string& object) {
    const std::size_t named = text.find("name=\"" + layer + "\"");
    ASSERT_NE(named, std::string::npos) << layer;
    text.insert(text.find(" </objectgroup>", named), object + "\n");
}

const std::string editedLevel = vt::levelText({
    " 5  4  0 ", " 1  100  50  200  80  0 ", " 2  10  10  30  40  7 ", " 3  300  200  340  210  3  500  200  100 ",
    " 6  200  100  150  60  0 ", " 5  420  340  460  400  400  560  100  1 ", " 1  140  150 ", " 2  170  150 ",
    " 3  200  150 ", " 4  300  380  10  20 "});

// The map of editedLevel as Tiled writes it.
std::string tiledMap(const vt::Sandbox& box) {
    // The edits are made on Tiled's output, so the search strings in the tests follow its
    // attribute order and number format.
    box.writeFile("edit.dat", editedLevel);
    EXPECT_EQ(vt::runVexolevel(box, {"tmx", "edit.dat", "edit.tmx"}).status, 0);
    EXPECT_EQ(runTiled(box, "tiled --export-map tmx edit.tmx tiled.tmx").status, 0);
    return box.readFile("tiled.tmx");
}

TEST(VexolevelTmx, EditsInTiledChangeTheLevelAsTheyShow) {
    vt::Sandbox box;
    std::string map = tiledMap(box);
    // Moving the object moves both corners: 100,50 to 200,80 becomes 110,60 to 210,90. The added
    // type changes nothing in the level.
    replaceOnce(map, R"(name="box 1" x="100" y="50")", R"(name="box 1" type="platform" x="110" y="60")");
    // Only the second corner follows the width: x2 goes from 30 to 10 + 50 = 60.
    replaceOnce(map, R"(x="10" y="10" width="20" height="30")", R"(x="10" y="10" width="50" height="30")");
    replaceOnce(map, R"(name="extra point of box 3" x="500" y="200")", R"(name="extra point of box 3" x="520" y="230")");
    // The marker is placed 4 pixels up and left of the corner it stands for, so 156,66 means the
    // corner 160,70.
    replaceOnce(map, R"(name="second corner of box 4" x="146" y="56")", R"(name="second corner of box 4" x="156" y="66")");
    removeObject(map, "box 5");  // its extra point stays behind, tied to nothing
    // The point layers put in a group layer.
    replaceOnce(map, R"(<objectgroup color="#ffff55")", R"(<group id="30" name="points"><objectgroup color="#ffff55")");
    replaceOnce(map, R"(<objectgroup color="#ffffff" id="12")", R"(</group><objectgroup color="#ffffff" id="12")");
    removeObject(map, "point 2");
    // The middle and the radius come from the outline: 290 + 30 / 2 = 305 and 30 / 2 = 15, while
    // the y of 380 stays.
    replaceOnce(map, R"(x="290" y="378.2" width="20" height="3.6")", R"(x="290" y="378.2" width="30" height="3.6")");
    // An object without name or properties takes its kind from the layer and defaults for the
    // rest; its extra point lands on its first corner, 50,300.
    addToLayer(map, "box kind 3", R"(  <object id="40" x="50" y="300" width="40" height="20"/>)");
    addToLayer(map, "point kind 4", R"(  <object id="41" x="250" y="260"><point/></object>)");
    box.writeFile("edited.tmx", map);
    const vt::ToolRun run = vt::runVexolevel(box, {"dat", "edited.tmx", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The counts stay 5 and 4, since one box and one point went and one of each came. Added
    // objects follow the existing ones.
    EXPECT_EQ(run.out, vt::levelText({" 5  4  0 ", " 1  110  60  210  90  0 ", " 2  10  10  60  40  7 ",
                                      " 3  300  200  340  210  3  520  230  100 ", " 6  200  100  160  70  0 ",
                                      " 3  50  300  90  320  3  50  300  100 ", " 1  140  150 ", " 3  200  150 ",
                                      " 4  305  380  15  20 ", " 4  250  260  10  20 "}));
}

TEST(VexolevelTmx, WhatALevelCannotHoldIsRefusedWithItsObject) {
    vt::Sandbox box;
    const std::string map = tiledMap(box);
    box.writeFile("full.dat", vt::fullLevel());
    ASSERT_EQ(vt::runVexolevel(box, {"tmx", "full.dat", "full.tmx"}).status, 0);
    // This map comes straight from vexolevel, so the edits on it use its own spacing and attribute
    // order, unlike those on `map`.
    const std::string fullMap = box.readFile("full.tmx");
    struct Case {
        const std::string* base;
        std::vector<std::pair<std::string, std::string>> edits;
        std::string message;
    };
    // Each message is only the start of the expected error, which lets "line " stand for a parse
    // error at whatever line. 1e39 and 1e40 lie above the largest float, about 3.4e38. In the tag
    // case, moving box 5 behind box 150 shifts boxes 6 to 150 down by one, so it lands in place
    // 150.
    const Case cases[] = {
        {&map, {{R"(<property name="time" type="float" value="7"/>)", R"(<property name="time" type="float" value="abc"/>)"}},
         R"(object 2 in layer "box kind 2": time: "abc" is no number)"},
        {&map, {{R"(<property name="time" type="float" value="7"/>)", R"(<property name="time" type="float" value="1e39"/>)"}},
         R"(object 2 in layer "box kind 2": time: 1e39 is too large for single precision)"},
        {&map, {{R"(<property name="time" type="float" value="7"/>)", R"(<property name="speed" type="float" value="7"/>)"}},
         R"(object 2 in layer "box kind 2": time: is missing)"},
        {&map, {{R"(<property name="time" type="float" value="7"/>)", R"(<property name="time" type="float" value="7"/><property name="speed" type="float" value="1"/>)"}},
         R"(object 2 in layer "box kind 2": speed: a box of kind 2 has no speed)"},
        {&map, {{R"(name="point 2" x="166" y="146")", R"(name="point 2" x="1e40" y="146")"}},
         R"(object 10 in layer "point kind 2": x: a number is too large for single precision)"},
        {&map, {{R"( </objectgroup>
</map>)", R"(  <object id="90" x="5" y="5"/>
 </objectgroup>
</map>)"}},
         R"(object 90 in layer "other points": an object added here has no kind: add it to the layer of its kind)"},
        {&map, {{"</map>", "</mapx>"}}, "line "},
        {&map, {{R"(name="box 1" x="100")", R"(name="box 1" x="1e40")"}},
         R"(object 1 in layer "box kind 1": x1: a number is too large for single precision)"},
        {&map, {{R"( </objectgroup>
 <objectgroup color="#aa0000")", R"(  <object id="91" x="1e39" y="5"/>
 </objectgroup>
 <objectgroup color="#aa0000")"}},
         R"(object 91 in layer "box kind 1": its place is too large for single precision)"},
        // Box 5, kind 5 with a tag, numbered to come after box 150: the 150th box.
        {&fullMap, {{"name=\"box 5\" x=\"130\" y=\"10\" width=\"20\" height=\"30\">\n   <properties>\n    <property name=\"number\" type=\"float\" value=\"5\" />",
                     "name=\"box 5\" x=\"130\" y=\"10\" width=\"20\" height=\"30\">\n   <properties>\n    <property name=\"number\" type=\"float\" value=\"150.5\" />"}},
         R"(object 168 in layer "box kind 5": tag: box 150 cannot carry a tag: only boxes 1 to 100 do)"},
        {&fullMap, {{R"(<objectgroup id="2" name="box kind 1" color="#5555ff">)", R"(<objectgroup id="2" name="box kind 1" color="#5555ff"><object id="900" x="1" y="1"/>)"}},
         R"(object 900 in layer "box kind 1": a level holds at most 200 boxes)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string edited = *c.base;
        for (const auto& [from, to] : c.edits) replaceOnce(edited, from, to);
        // A name of its own for each case means an output left by one cannot be taken for
        // another's.
        const std::string name = "refused" + std::to_string(n++) + ".tmx";
        box.writeFile(name, edited);
        const vt::ToolRun run = vt::runVexolevel(box, {"dat", name, name + ".dat"});
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err.rfind("vexolevel: " + name + ": " + c.message, 0), 0u) << run.err;
        // A refused map must not leave a level file behind, not even a partial one.
        EXPECT_FALSE(box.exists(name + ".dat")) << c.message;
    }
}

}  // namespace
