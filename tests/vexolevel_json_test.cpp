// vexolevel json and dat: the level as JSON and back, byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>  // mkfifo
#endif

#include "levelfile/level_file.h"
#include "model/model.h"
#include "tests/vexolevel_support.h"

namespace {

// json, then dat: the level file that comes back.
std::string throughJson(const vt::Sandbox& box, const std::string& level) {
    // Both steps use fixed file names in the sandbox, so each call replaces the files of the call
    // before. The checks here are EXPECT because a fatal ASSERT returns without a value and does
    // not compile in a function that returns a string.
    const vt::ToolRun json = vt::runVexolevel(box, {"json", level});
    EXPECT_EQ(json.status, 0) << json.err;
    box.writeFile("level.json", json.out);
    const vt::ToolRun dat = vt::runVexolevel(box, {"dat", "level.json", "back.dat"});
    EXPECT_EQ(dat.status, 0) << dat.err;
    return box.readFile("back.dat");
}

TEST(VexolevelJson, PrintsTheFieldsOfEachKindInShortestNumbers) {
    vt::Sandbox box;
    // The numbers cover the forms a level may use: .1 gains its leading zero, 12345680 stays plain
    // while 123456790 takes an exponent, and -0 comes out as 0. 1E-45 is read as the smallest
    // float above zero, for which one digit is enough.
    box.writeFile("L.dat", vt::levelText({" 3  2  7.5 ", " 3  300  200  340  210  3  500  200  100 ",
                                          " 5  .1  -3  1E+10  12345680  400  5  5  1 ",
                                          " 6  1.5E+10  123456790  1E+07  -3.402823E+38  1E-45 ",
                                          " 4  320  240  10  20 ", " 1  1.5E-07  -0 "}));
    const vt::ToolRun run = vt::runVexolevel(box, {"json", "L.dat"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Comparing the text and not the parsed JSON also fixes the key order, the spacing and the one
    // line per record. Each record has just the keys of its kind: the ninth item is speed for kind
    // 3 but tag for kind 5, and kind 6 ends at time.
    EXPECT_EQ(run.out,
              "{\n"
              "  \"$schema\": \"level.schema.json\",\n"
              "  \"extraHeader\": 7.5,\n"
              "  \"boxes\": [\n"
              "    {\"kind\":3,\"x1\":300,\"y1\":200,\"x2\":340,\"y2\":210,\"time\":3,\"auxX\":500,\"auxY\":200,\"speed\":100},\n"
              "    {\"kind\":5,\"x1\":0.1,\"y1\":-3,\"x2\":1e+10,\"y2\":12345680,\"time\":400,\"auxX\":5,\"auxY\":5,\"tag\":1},\n"
              "    {\"kind\":6,\"x1\":1.5e+10,\"y1\":1.2345679e+08,\"x2\":1e+07,\"y2\":-3.402823e+38,\"time\":1e-45}\n"
              "  ],\n"
              "  \"points\": [\n"
              "    {\"kind\":4,\"x\":320,\"y\":240,\"radius\":10,\"jForce\":20},\n"
              "    {\"kind\":1,\"x\":1.5e-07,\"y\":0}\n"
              "  ]\n"
              "}\n");
    // A level without records still has both arrays, each written as [] on its own line.
    box.writeFile("E.dat", vt::levelText({" 0  0  0 "}));
    EXPECT_EQ(vt::runVexolevel(box, {"json", "E.dat"}).out,
              "{\n  \"$schema\": \"level.schema.json\",\n  \"extraHeader\": 0,\n  \"boxes\": [],\n  \"points\": []\n}\n");
}

// What has to come back is the editor's save, not the text it was loaded from, since saving
// reorders corners, rounds numbers and drops some values.
TEST(VexolevelJson, EditorSavesComeBackByteForByte) {
    vt::Sandbox box;
    box.writeLevel("999", vt::demoLevel());
    EXPECT_EQ(throughJson(box, "levels/level999.dat"), vt::demoLevel());

    // Builds a level with 200 boxes and 200 points, the most it can hold.
    auto full = [](const std::string& box5, const std::string& point4) {
        std::vector<std::string> lines{" 200  200  0 "};
        for (int i = 0; i < 200; ++i) lines.push_back(box5);
        for (int j = 0; j < 200; ++j) lines.push_back(point4);
        return vt::levelText(lines);
    };
    // In the second source the save turns the corners of box 1 from 200, 80, 100, 50 into 100, 50,
    // 200, 80. In the third it writes 0 for the tag 9 of boxes 101 to 200. The fourth has bare
    // line feeds after blanks, each read as an extra 0: the box becomes kind 0 with 1, 2, 3, 4 and
    // time 5, the point becomes kind 6 at 0, 7, and the rest is left over.
    const std::string sources[] = {
        vt::levelText({" 0  0  -2.5 "}),
        vt::levelText({" 4  2  3.402823E+38 ", " 1  200  80  100  50  0 ", " 3  300  200  340  210  3  100  250  100 ",
                       " 6  200  1  100  0  0 ", " 7.25  -1E-30  1.401298E-45  .3333333  123456789  -0 ",
                       " 4  1  2  40000  -20 ", " 2.5  -7  1E+07 "}),
        full(" 5  0  0  10  10  400  5  5  9 ", " 4  5  5  10  20 "),
        " 1  1  0 \n 1  2  3  4  5  6 \n 7  8  9 1,,2 \r\n",
    };
    int n = 0;
    for (const std::string& source : sources) {
        box.writeLevel("1", source);
        // Loading level 1 and saving it as level 2 lets the editor itself produce the bytes to
        // compare.
        vt::runHeadless(box, "\"o\" \"1\" Enter \"s\" \"2\" Enter");
        const std::string saved = box.readLevel("2");
        // Without this an empty save could match an empty result and the case would pass with
        // nothing compared.
        ASSERT_FALSE(saved.empty()) << "source " << n;
        EXPECT_EQ(throughJson(box, "levels/level2.dat"), saved) << "source " << n;
        ++n;
    }
}

TEST(VexolevelJson, RandomLevelsSavedByTheWriterComeBackByteForByte) {
    vt::Sandbox box;
    // The fixed seed gives the same sequence of numbers in each run, so a failing level can be met
    // again. The generator stays outside the loop; seeding it inside would start each round from
    // the same numbers.
    std::mt19937 random(16);
    for (int level = 0; level < 12; ++level) {
        // No editor run comes between here: the text must already have the form of a save, or the
        // round trip could not give back the same bytes.
        const std::string saved = vt::randomLevel(random);
        box.writeFile("random.dat", saved);
        EXPECT_EQ(throughJson(box, "random.dat"), saved) << "level " << level;
    }
}

// A message names the place as a path into the JSON, where records count from 0, while its wording
// counts from 1: /boxes/100/tag belongs to box 101.
TEST(VexolevelDat, RefusesWhatALevelCannotHoldWithItsPath) {
    const std::string box1 = R"({"kind":1,"x1":1,"y1":2,"x2":3,"y2":4,"time":0})";
    const std::string box5 = R"({"kind":5,"x1":1,"y1":2,"x2":3,"y2":4,"time":0,"auxX":0,"auxY":0,"tag":1})";
    // Joins n copies of one box with commas. The boxes come last so that the text ends in "]}",
    // which the insertion at the end of this test relies on.
    auto boxes = [](const std::string& one, int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += (i ? "," : "") + one;
        return R"({"extraHeader":0,"points":[],"boxes":[)" + list + "]}";
    };
    struct Case {
        std::string json;
        std::string message;
    };
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38; 1e400 does not even
    // fit a double. Both must give the same message with the path of the number. In the last case
    // the text is 17 characters long, so the parser stops at column 18.
    const Case cases[] = {
        {"[]", "in.json: a level must be an object, not array"},
        {R"({"boxes":[],"points":[]})", "in.json: /extraHeader: is missing"},
        {R"({"extraHeader":"0","boxes":[],"points":[]})", "in.json: /extraHeader: must be a number, not string"},
        {R"({"extraHeader":0,"boxes":[],"points":[],"name":"x"})", "in.json: /name: a level has no name"},
        {R"({"extraHeader":0,"boxes":{},"points":[]})", "in.json: /boxes: must be an array, not object"},
        {boxes(box1, 201), "in.json: /boxes: 201 boxes: a level holds at most 200"},
        {R"({"extraHeader":0,"boxes":[],"points":[5]})", "in.json: /points/0: must be an object, not number"},
        {R"({"extraHeader":0,"boxes":[{"kind":1,"x1":"abc","y1":2,"x2":3,"y2":4,"time":0}],"points":[]})",
         "in.json: /boxes/0/x1: must be a number, not string"},
        {R"({"extraHeader":0,"boxes":[{"kind":1,"x1":1,"y1":2,"x2":3,"time":0}],"points":[]})",
         "in.json: /boxes/0/y2: is missing"},
        {R"({"extraHeader":0,"boxes":[{"kind":1,"x1":1,"y1":2,"x2":3,"y2":4,"time":0,"speed":9}],"points":[]})",
         "in.json: /boxes/0/speed: a box of kind 1 has no speed"},
        {R"({"extraHeader":0,"boxes":[],"points":[{"kind":4,"x":1,"y":2,"radius":true,"jForce":0}]})",
         "in.json: /points/0/radius: must be a number, not boolean"},
        {R"({"extraHeader":0,"boxes":[],"points":[{"kind":1,"x":1e39,"y":2}]})",
         "in.json: /points/0/x: a number is too large for single precision"},
        {R"({"extraHeader":-1e400,"boxes":[],"points":[]})", "in.json: /extraHeader: a number is too large for single precision"},
        {R"({"extraHeader":0,"boxes":[],"points":[{"kind":1,"x":1,"y":2},{"kind":1,"x":1,"y":1e400}]})",
         "in.json: /points/1/y: a number is too large for single precision"},
        {R"({"$schema":5,"extraHeader":0,"boxes":[],"points":[]})",
         "in.json: /$schema: must be a text naming the schema, not number"},
        {boxes(box5, 101), "in.json: /boxes/100/tag: box 101 cannot carry a tag: only boxes 1 to 100 do"},
        {R"({"extraHeader":0,)", "in.json: parse error at line 1, column 18: syntax error while parsing object key"},
    };
    vt::Sandbox box;
    for (const Case& c : cases) {
        box.writeFile("in.json", c.json);
        const vt::ToolRun run = vt::runVexolevel(box, {"dat", "in.json", "out.dat"});
        EXPECT_EQ(run.status, 1) << c.message;
        // rfind from position 0 can match only at the start, so this tests for a prefix. The parse
        // error needs that, as the expected text breaks off where the parser's own details begin.
        EXPECT_EQ(run.err.rfind("vexolevel: " + c.message, 0), 0u) << run.err;
        // A refused level must leave no output file. As no case creates out.dat, one sandbox does
        // for all, and finding the file after the last run shows that this run wrote it.
        EXPECT_FALSE(box.exists("out.dat")) << c.message;
    }
    // Kind 5 boxes above 100 without a tag are what the editor saves: they are taken.
    std::string list = boxes(box5, 100);
    // Two characters before the end is just ahead of "]}", so the new box becomes number 101 in
    // the array. It has all fields of kind 5 but the tag.
    list.insert(list.size() - 2, R"(,{"kind":5,"x1":1,"y1":2,"x2":3,"y2":4,"time":0,"auxX":0,"auxY":0})");
    box.writeFile("in.json", list);
    EXPECT_EQ(vt::runVexolevel(box, {"dat", "in.json", "out.dat"}).status, 0);
    EXPECT_TRUE(box.exists("out.dat"));
}

// JSON written elsewhere may hold a kind within rounding of 3, 5 or 4: dat
// writes it as the editor's save does, so the file reads back in step.
TEST(VexolevelDat, KindsWithinRoundingReadBackAsTheirPrintForms) {
    vt::Sandbox box;
    // None of these kinds is exactly 3, 5 or 4, so the records have only the short set of fields,
    // and dat must accept them without auxX, auxY or radius.
    box.writeFile("in.json", R"({"extraHeader":0,"boxes":[{"kind":3.0000002,"x1":-1,"y1":-2,"x2":3,"y2":4,"time":5},)"
                             R"({"kind":4.9999995,"x1":1,"y1":2,"x2":3,"y2":4,"time":5},)"
                             R"({"kind":1,"x1":6,"y1":7,"x2":8,"y2":9,"time":0}],)"
                             R"("points":[{"kind":3.9999998,"x":1,"y":2},{"kind":1,"x":3,"y":4}]})");
    ASSERT_EQ(vt::runVexolevel(box, {"dat", "in.json", "out.dat"}).status, 0);
    // With seven digits 3.0000002 prints as 3, so its record needs nine items and gets three
    // zeros. Without them a reader would take 5, 1 and 2 from the next line as auxX, auxY and
    // speed, and each later record would be out of step. The point of kind 3.9999998 gets two
    // zeros in the same way.
    EXPECT_EQ(box.readFile("out.dat"), vt::levelText({" 3  2  0 ", " 3 -1 -2  3  4  5  0  0  0 ", " 5  1  2  3  4  5  0  0  0 ",
                                                      " 1  6  7  8  9  0 ", " 4  1  2  0  0 ", " 1  3  4 "}));
    EXPECT_EQ(vt::runVexolevel(box, {"check", "out.dat"}).out, "");
}

// Status 2 stands for an input that cannot be read or wrong arguments; 1 for a level that was read
// but ends early, and for an output that cannot be written.
TEST(VexolevelDat, FilesThatCannotBeUsed) {
    vt::Sandbox box;
    box.writeFile("short.dat", vt::levelText({" 1  0  0 "}));
    box.writeFile("in.json", R"({"extraHeader":0,"boxes":[],"points":[]})");
#ifdef _WIN32
    const bool fifo = false;  // Windows has none
#else
    ASSERT_EQ(::mkfifo((box.dir + "/fifo.json").c_str(), 0600), 0);  // would hang a plain read
    const bool fifo = true;
#endif
    // Gives false where the system does not allow making a device; the loop then leaves out that
    // case.
    const bool device = box.makeDevice("zero.json", 5);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"json", "short.dat"}, 1, "short.dat: the editor cannot open this level: the file ends early (error 62)"},
        {{"json", "missing.dat"}, 2, "missing.dat: cannot be read: file not found (error 53)"},
        {{"dat", "missing.json", "out.dat"}, 2, "missing.json: cannot be read: file not found (error 53)"},
        {{"dat", "fifo.json", "out.dat"}, 2, "fifo.json: cannot be read: path/file access error (error 75)"},
        {{"dat", "zero.json", "out.dat"}, 2, "zero.json: cannot be read: path/file access error (error 75)"},
        {{"dat", "in.json", "no-dir/out.dat"}, 1, "no-dir/out.dat: cannot be written: path not found (error 76)"},
        {{"json"}, 2, "usage: vexolevel json LEVEL.dat"},
        {{"dat", "in.json"}, 2, "usage: vexolevel dat LEVEL.json OUT.dat"},
    };
    for (const Case& c : cases) {
        // The size is tested first because the case with "json" alone has no second argument to
        // look at.
        if (!device && c.args.size() > 1 && c.args[1] == "zero.json") continue;  // mknod is not allowed here
        if (!fifo && c.args.size() > 1 && c.args[1] == "fifo.json") continue;
        const vt::ToolRun run = vt::runVexolevel(box, c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The standard output is where json prints the level, so a failed run must not leave part
        // of one there.
        EXPECT_EQ(run.out, "") << c.message;
    }
}

}  // namespace
