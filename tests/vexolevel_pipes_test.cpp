// vexolevel in pipes: "-" for standard input and output, JSON that other
// tools wrote, and the JSON Schema that describes it.
#include <gtest/gtest.h>

#include "tests/vexolevel_support.h"

namespace {

// Most rows end in dat writing a level, so a match means the whole trip through JSON gave back the
// same bytes. Standard output is what each row is judged on; the status is not looked at, and
// standard error appears only when a row fails.
TEST(VexolevelPipes, JsonThroughAPipeAndJqComesBack) {
    vt::Sandbox box;
    box.writeLevel("999", vt::demoLevel());
    box.writeFile("kinds.dat", vt::everyKindLevel());
    struct Case {
        const char* command;
        std::string out;
    };
    const Case cases[] = {
        {R"("$VEXOLEVEL" json levels/level999.dat | "$VEXOLEVEL" dat - -)", vt::demoLevel()},
        // jq reads numbers as doubles and prints its own layout.
        {R"("$VEXOLEVEL" json - <kinds.dat | jq . | "$VEXOLEVEL" dat - -)", vt::everyKindLevel()},
        {R"("$VEXOLEVEL" json kinds.dat | jq 'del(."$schema") | .boxes[0].x1 = 150' | "$VEXOLEVEL" dat - - |)"
         R"( "$VEXOLEVEL" json - | jq -c '.boxes[0]')",
         "{\"kind\":1,\"x1\":150,\"y1\":50,\"x2\":200,\"y2\":80,\"time\":0}\n"},
        {R"(printf ' 1  0  0 \r\n' | "$VEXOLEVEL" check -)",
         "standard input:2:1: file ends early: box 1 kind is missing (error 62)\n"},
    };
    for (const Case& c : cases) {
        const vt::ToolRun run = vt::runShell(box, c.command);
        EXPECT_EQ(run.out, c.out) << c.command << "\n" << run.err;
    }
    // The file dat writes to is still replaced whole, through a pipe too.
    EXPECT_EQ(vt::runShell(box, R"("$VEXOLEVEL" json kinds.dat | "$VEXOLEVEL" dat - out.dat)").status, 0);
    // A pipeline's status is that of its last program, so the bytes also have to vouch for the
    // json half.
    EXPECT_EQ(box.readFile("out.dat"), vt::everyKindLevel());
}

// A write can fail at once or only when buffered output is flushed, and both must end in status 1
// instead of a silent loss.
TEST(VexolevelPipes, AnOutputThatCannotTakeItAllFails) {
    vt::Sandbox box;
    box.writeFile("in.json", R"({"extraHeader":0,"boxes":[],"points":[]})");
    box.writeLevel("1", vt::demoLevel());
    // The form >&- starts the program with standard output closed. /dev/full opens normally but
    // refuses every write for lack of space, so even this tiny level has to be seen to fail.
    for (const char* command : {R"("$VEXOLEVEL" dat in.json - >&-)", R"("$VEXOLEVEL" json levels/level1.dat >&-)",
                                R"("$VEXOLEVEL" dat in.json - >/dev/full)"}) {
        const vt::ToolRun run = vt::runShell(box, command);
        EXPECT_EQ(run.status, 1) << command;
        // The match stops at the colon, so the reason that follows may differ from one failure to
        // the next.
        EXPECT_NE(run.err.find("vexolevel: standard output: cannot be written: "), std::string::npos) << run.err;
    }
    const vt::ToolRun run = vt::runShell(box, R"("$VEXOLEVEL" dat - out.dat <in.json)");
    EXPECT_EQ(run.status, 0) << run.err;
    // A level with empty tables is just its header: box count, point count and extraHeader.
    EXPECT_EQ(box.readFile("out.dat"), " 0  0  0 \r\n");
}

// The schema's verdict on each file: true where it validates.
std::vector<bool> schemaVerdicts(const vt::Sandbox& box, const std::vector<std::string>& files) {
    // The program stands in single quotes for the shell, so its own strings use double quotes
    // only. check_schema raises an error on a malformed schema, which makes the status nonzero;
    // is_valid answers without raising, so one invalid file does not stop the rest. It prints one
    // line for each file, in the order given.
    std::string command = "python3 -c '\n"
                          "import json, sys, jsonschema\n"
                          "schema = json.load(open(sys.argv[1]))\n"
                          "jsonschema.Draft202012Validator.check_schema(schema)\n"
                          "v = jsonschema.Draft202012Validator(schema)\n"
                          "for f in sys.argv[2:]: print(\"valid\" if v.is_valid(json.load(open(f))) else \"invalid\")\n"
                          "' " VEXO_SOURCE_DIR "/doc/level.schema.json";
    // Names go into the command unquoted, so they must hold no spaces or shell characters.
    for (const std::string& f : files) command += " " + f;
    const vt::ToolRun run = vt::runShell(box, command);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<bool> verdicts;
    // For "valid\ninvalid\n" the pieces start at 0 and 6, and the loop ends at 14, the size. The
    // whole piece is compared, because "invalid" also contains "valid". Each line must end in a
    // newline, as print sees to.
    for (std::size_t at = 0; at < run.out.size();) {
        const std::size_t end = run.out.find('\n', at);
        verdicts.push_back(run.out.compare(at, end - at, "valid") == 0);
        at = end + 1;
    }
    return verdicts;
}

TEST(VexolevelSchema, DescribesWhatJsonPrintsAndDatTakes) {
    vt::Sandbox box;
    box.writeFile("demo.dat", vt::demoLevel());
    box.writeFile("kinds.dat", vt::everyKindLevel());
    box.writeFile("full.dat", vt::fullLevel());
    // Numbers at the edges of what a single holds, in the exponent and bare-point forms that a
    // level file may use.
    box.writeFile("odd.dat", vt::levelText({" 1  1  -1E-45 ", " 5  1.5E+10  -3.402823E+38  0  0  -.1  1  2  3 ",
                                            " 4  .3333333  1  -5  1E+30 "}));
    std::mt19937 random(20);
    box.writeFile("random.dat", vt::randomLevel(random));
    std::vector<std::string> files;
    for (const char* level : {"demo", "kinds", "full", "odd", "random"}) {
        const vt::ToolRun run = vt::runVexolevel(box, {"json", std::string(level) + ".dat"});
        ASSERT_EQ(run.status, 0) << run.err;
        box.writeFile(std::string(level) + ".json", run.out);
        files.push_back(std::string(level) + ".json");
    }
    // What dat refuses, each refused by the schema too.
    const std::string box1 = R"({"kind":1,"x1":1,"y1":2,"x2":3,"y2":4,"time":0})";
    const std::string box5 = R"({"kind":5,"x1":1,"y1":2,"x2":3,"y2":4,"time":0,"auxX":0,"auxY":0,"tag":1})";
    const std::string point4 = R"({"kind":4,"x":1,"y":2,"radius":10,"jForce":20})";
    auto level = [](const std::string& boxes, const std::string& points) {
        return R"({"extraHeader":0,"boxes":[)" + boxes + R"(],"points":[)" + points + "]}";
    };
    // Joins n copies with commas between them, so 201 copies make a table one longer than the 200
    // that full.dat fills.
    auto times = [](const std::string& one, int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += (i ? "," : "") + one;
        return list;
    };
    // Each entry breaks one rule, so a schema that misses that rule shows up by itself.
    // 3.4028236e38 lies just past the point where rounding still gives the largest single. The
    // last two entries are short enough for the tables, but hold 101 boxes of kind 5 with tag 1
    // and 101 points of kind 4 with a radius and force.
    const std::string refused[] = {
        "[]",
        R"({"boxes":[],"points":[]})",
        R"({"extraHeader":0,"boxes":[],"points":[],"name":"x"})",
        R"({"$schema":5,"extraHeader":0,"boxes":[],"points":[]})",
        level(times(box1, 201), ""),
        level("", times(R"({"kind":1,"x":0,"y":0})", 201)),
        level(R"({"kind":1,"x1":"abc","y1":2,"x2":3,"y2":4,"time":0})", ""),
        level(R"({"kind":1,"x1":1,"y1":2,"x2":3,"time":0})", ""),
        level(R"({"kind":1,"x1":1,"y1":2,"x2":3,"y2":4,"time":0,"speed":9})", ""),
        level(R"({"kind":3,"x1":1,"y1":2,"x2":3,"y2":4,"time":0,"auxX":0,"auxY":0,"tag":1})", ""),
        level(R"({"kind":5,"x1":1,"y1":2,"x2":3,"y2":4,"time":0,"auxX":0,"auxY":0})", ""),
        level("", R"({"kind":4,"x":1,"y":2,"radius":true,"jForce":0})"),
        level("", R"({"kind":2,"x":1,"y":2,"radius":1})"),
        level("", R"({"kind":1,"x":3.4028236e38,"y":2})"),
        level(R"({"kind":1,"x1":-1e39,"y1":2,"x2":3,"y2":4,"time":0})", ""),
        level(times(box5, 101), ""),
        level("", times(point4, 101)),
    };
    int n = 0;
    for (const std::string& json : refused) {
        const std::string name = "refused" + std::to_string(n++) + ".json";
        box.writeFile(name, json);
        EXPECT_EQ(vt::runVexolevel(box, {"dat", name, "out.dat"}).status, 1) << json.substr(0, 200);
        files.push_back(name);
    }
    const std::vector<bool> verdicts = schemaVerdicts(box, files);
    // The loop below indexes verdicts by file, so a short answer from Python has to stop the test
    // here.
    ASSERT_EQ(verdicts.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(verdicts[i], i < 5) << box.readFile(files[i]).substr(0, 300);
}

}  // namespace
