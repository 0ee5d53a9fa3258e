/*
 * Runs the tool in a test's sandbox and supplies the level files that tests feed it. The levels
 * come back as the bytes of a file, which a test writes into its sandbox before running the tool.
 * Two are put together here as text, one is read from the source tree, and the random one is built
 * in the global model and saved by the level writer. That last one overwrites whatever the model
 * held, so a test must not keep a level there across the call.
 */
#include "tests/vexolevel_support.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "levelfile/level_file.h"
#include "model/model.h"
#include "tests/sandbox_run.h"

namespace vt {

// The program's output passes through two files in the sandbox. Their names are the same for every
// run, so the text is copied into the result before another run can replace it.
ToolRun runVexolevel(const Sandbox& box, const std::vector<std::string>& args) {
    ToolRun run;
    run.status = runInSandbox(box, VEXO_LEVEL_BIN, args, "tool-out.txt", "tool-err.txt");
    run.out = box.readFile("tool-out.txt");
    run.err = box.readFile("tool-err.txt");
    return run;
}

std::string everyKindLevel() {
    // The header promises ten boxes and six points with 2.5 as its third item; adding or removing
    // a record means changing a count too.
    return levelText({" 10  6  2.5 ", " 1  100  50  200  80  0 ", " 2  10  10  30  40  7 ",
                      " 3  300  200  340  210  3  500  200  100 ", " 4  50  300  90  330  0 ",
                      " 5  420  340  460  400  400  560  100  1 ", " 6  200  100  150  60  0 ",
                      " 7  1  2  3  4  5 ", " 0  0  0  0  0  0 ", " 3.5  5  6  7  8  9 ",
                      " 3  400  20  440  60  3  400  20 -.1 ", " 1  140  150 ", " 2  170  150 ", " 3  200  150 ",
                      " 4  300  380  10  20 ", " 4  600  100  25.5 -3 ", " 9  5  5 "});
}

std::string fullLevel() {
    std::vector<std::string> lines{" 200  200  0 "};
    for (int i = 0; i < 200; ++i) {
        // A grid of 20 columns and 10 rows: box 45 falls in column 5 of row 2, so x is 160 and y
        // is 90.
        const int x = 10 + i % 20 * 30, y = 10 + i / 20 * 40;
        const std::string corners = " " + std::to_string(x) + "  " + std::to_string(y) + "  " + std::to_string(x + 20) +
                                    "  " + std::to_string(y + 30) + " ";
        const int kind = i % 6 + 1;
        // Kinds 3 and 5 take three items more than the others. Only boxes of kind 5 among the
        // first hundred get a last item of 1, which keeps these at 16.
        if (kind == 3) lines.push_back(" 3 " + corners + " 3  " + std::to_string(x + 25) + "  " + std::to_string(y) + "  100 ");
        else if (kind == 5) lines.push_back(" 5 " + corners + " 400  " + std::to_string(x + 25) + "  " + std::to_string(y + 5) + (i < 100 ? "  1 " : "  0 "));
        else lines.push_back(" " + std::to_string(kind) + " " + corners + " 0 ");
    }
    for (int j = 0; j < 200; ++j) {
        const int kind = j % 4 + 1;
        const std::string at = " " + std::to_string(kind) + "  " + std::to_string(15 + j % 20 * 30) + "  " + std::to_string(420 + j / 20 * 5) + " ";
        lines.push_back(kind == 4 ? at + (j < 100 ? " 10  20 " : " 0  0 ") : at);
    }
    return levelText(lines);
}

namespace {

// Any single-precision value, of every magnitude and sign.
float anyFloat(std::mt19937& random) {
    // Infinities and NaN are drawn again, so the file holds only finite numbers.
    for (;;) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(v)) return v;
    }
}

}  // namespace

std::string randomLevel(std::mt19937& random) {
    const float kinds[] = {0, 1, 2, 3, 4, 5, 6, 3.5f, -1};
    model::resetModel();
    model::level.boxCount = static_cast<float>(random() % 201);
    model::level.pointCount = static_cast<float>(random() % 201);
    model::level.extraHeader = anyFloat(random);
    auto& b = model::level.boxes;
    auto& p = model::level.points;
    for (int i = 1; i <= 200; ++i) {
        model::put(b.kind, i, kinds[random() % std::size(kinds)]);
        // Points draw from the first six kinds, 0 to 5, while boxes draw from all nine.
        model::put(p.kind, i, kinds[random() % 6]);
        for (auto* column : {&b.x1, &b.y1, &b.x2, &b.y2, &b.time, &b.auxX, &b.auxY, &b.speed, &p.x, &p.y})
            model::put(*column, i, anyFloat(random));
        for (auto* column : {&b.tag, &p.radius, &p.jForce}) model::put(*column, i, anyFloat(random));
    }
    // The text has to be taken before the reset below, which empties the model for the next user.
    std::string saved = levelfile::levelText(model::level);
    model::resetModel();
    return saved;
}

std::string demoLevel() {
    // Binary mode keeps the line ends as they are, since tests compare these bytes exactly. If the
    // file cannot be opened, the result is an empty string.
    std::ifstream in(VEXO_SOURCE_DIR "/demo/levels/level999.dat", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace vt
