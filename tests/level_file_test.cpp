/*
 * Checks that levels are written to and read from their text files byte for byte, and that
 * failures carry the expected numbers. Tests fill the global model::level through setBox and
 * setPoint or through load(), which puts bytes into a sandbox file and reads them; save() writes
 * the level and returns the file's bytes. Reading and writing both work on that one global level,
 * and writing may reorder its coordinates, so tests copy or reset it where they need the earlier
 * state. After a reset, the sandbox path and level number have to be set before the next file
 * access. Random levels back up the fixed examples.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "model/model.h"
#include "levelfile/level_file.h"
#include "platform/failure.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
// These are references into the global level, so they show what the last read or save left there,
// and they stay bound when a test assigns model::level as a whole.
model::BoxTable& boxes = model::level.boxes;
model::PointTable& points = model::level.points;

using vt::failureOf;

// Fields in file order: kind, x1, y1, x2, y2, time, auxX, auxY, then speed
// (kind 3) or tag (kind 5).
void setBox(int i, std::vector<float> v) {
    // Missing trailing values become 0, so {2, 7} sets the kind and x1 and clears the other fields
    // it covers.
    v.resize(9);
    auto& b = boxes;
    // The pointer type includes the column's length, so a column of another size would not compile
    // here. Slot i is box i, counted from 1, hence the one extra element.
    std::array<float, model::maxBoxes + 1>* cols[] = {&b.kind, &b.x1, &b.y1, &b.x2, &b.y2, &b.time, &b.auxX, &b.auxY};
    for (std::size_t k = 0; k < 8; ++k) model::put(*cols[k], i, v[k]);
    // The ninth value goes to one column only; the other keeps what it held.
    if (v[0] == 5) model::put(b.tag, i, v[8]);
    else model::put(b.speed, i, v[8]);
}

// kind, x, y, radius, jForce.
void setPoint(int j, std::vector<float> v) {
    // As for boxes, omitted values are stored as 0: {1, x, y} clears radius and jForce.
    v.resize(5);
    model::put(points.kind, j, v[0]);
    model::put(points.x, j, v[1]);
    model::put(points.y, j, v[2]);
    model::put(points.radius, j, v[3]);
    model::put(points.jForce, j, v[4]);
}

// Gives each test a reset model and a sandbox to save in. The model is global, so it is reset
// again afterwards to keep one test's level out of the next.
struct LevelFile : testing::Test {
    vt::Sandbox box;
    void SetUp() override {
        model::resetModel();
        // The file name is joined to this path with no separator added, so box.levels has to end
        // in one.
        model::editor.installPath = box.levels;
        model::editor.levelNum = "999";
    }
    void TearDown() override { model::resetModel(); }
    std::string saved() const { return box.readLevel("999"); }
    // Besides producing the file, this can change the tables, because a save puts the corners in
    // order in place.
    std::string save() {
        levelfile::writeLevelFile();
        return saved();
    }
    // Does not reset the model first, so a test can see which earlier values survive a read.
    void load(const std::string& bytes) {
        box.writeLevel("999", bytes);
        levelfile::readLevelFile();
    }
};

// The level of the four-line example.
void exampleLevel() {
    model::level.boxCount = 2;
    model::level.pointCount = 1;
    setBox(1, {1, 100, 50, 200, 80, 0});
    setBox(2, {3, 300, 200, 340, 210, 3, 500, 200, 100});
    setPoint(1, {4, 320, 240, 10, 20});
}

// A number is written with a leading space or minus sign and a trailing space. That makes two
// spaces before a positive number and one before a negative one.
const std::string exampleText = vt::levelText({
    " 2  1  0 ",
    " 1  100  50  200  80  0 ",
    " 3  300  200  340  210  3  500  200  100 ",
    " 4  320  240  10  20 ",
});

// The level number is text and goes into the name unchanged, even when it is empty or holds a
// space.
TEST_F(LevelFile, NameJoinsPathAndNumberAsTyped) {
    model::editor.installPath = "C:\\GAMES\\";
    for (const char* n : {"12", "", "x y"}) {
        model::editor.levelNum = n;
        EXPECT_EQ(levelfile::levelFileName(), std::string("C:\\GAMES\\level") + n + ".dat");
    }
}

TEST_F(LevelFile, WritesTheExamplesByteForByte) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::string text;
    };
    // The setups are functions because the model is reset before each case; values stored here in
    // advance would be lost.
    const Case cases[] = {
        {"four-line example", exampleLevel, exampleText},
        {"empty level", [] {}, " 0  0  0 \r\n"},
        {"header of 3 boxes and 2 points",
         [] {
             // Only the counts are set, so the records come from cleared slots: kind 0 takes six
             // items for a box and three for a point.
             model::level.boxCount = 3;
             model::level.pointCount = 2;
         },
         std::string("\x20\x33\x20\x20\x32\x20\x20\x30\x20\x0d\x0a") +
             vt::levelText({" 0  0  0  0  0  0 ", " 0  0  0  0  0  0 ", " 0  0  0  0  0  0 ", " 0  0  0 ", " 0  0  0 "})},
        {"kind 1 put in order",
         [] {
             model::level.boxCount = 1;
             // The corners are swapped on both axes: 200 and 100 become 100 and 200, 80 and 50
             // become 50 and 80.
             setBox(1, {1, 200, 80, 100, 50, 0});
         },
         vt::levelText({" 1  0  0 ", " 1  100  50  200  80  0 "})},
        {"kind 6 kept",
         [] {
             model::level.boxCount = 1;
             setBox(1, {6, 200, 80, 100, 50, 0});
         },
         vt::levelText({" 1  0  0 ", " 6  200  80  100  50  0 "})},
        {"kind 3 moved to its extra point",
         [] {
             model::level.boxCount = 1;
             // Each axis is handled by itself. On x the extra point 100 lies below 300, so the two
             // change places and the width of 40 is kept: 100 to 140, extra point 300. On y, 250
             // is not below 200, so nothing moves.
             setBox(1, {3, 300, 200, 340, 210, 3, 100, 250, 100});
         },
         vt::levelText({" 1  0  0 ", " 3  100  200  140  210  3  300  250  100 "})},
        {"kind 5 with its tag, kind 3.5 like kind 1, extra header carried",
         [] {
             model::level.boxCount = 2;
             model::level.extraHeader = -7.5f;
             setBox(1, {5, 1, 2, 3, 4, 400, 5, 6, 9});
             // 3.5 does not print as 3, so the record stops after six items and the values 6, 7
             // and 8 are left out.
             setBox(2, {3.5f, 1, 2, 3, 4, 5, 6, 7, 8});
         },
         vt::levelText({" 2  0 -7.5 ", " 5  1  2  3  4  400  5  6  9 ", " 3.5  1  2  3  4  5 "})},
        {"more than 7 digits",
         [] {
             model::level.pointCount = 1;
             // 12345678 fits a float exactly but has eight digits, so it is printed rounded to
             // seven with an exponent. A value below 1 has no zero before its point.
             setPoint(1, {1, 12345678, .1f});
         },
         vt::levelText({" 0  1  0 ", " 1  1.234568E+07  .1 "})},
    };
    // Path and number are set again after the reset, as in SetUp, so that the save lands in the
    // sandbox.
    for (const auto& c : cases) {
        model::resetModel();
        model::editor.installPath = box.levels;
        model::editor.levelNum = "999";
        c.setup();
        EXPECT_EQ(save(), c.text) << c.what;
    }
}

TEST_F(LevelFile, OrderingStaysInTheTables) {
    model::level.boxCount = 3;
    setBox(1, {1, 200, 80, 100, 50, 0});
    setBox(2, {6, 200, 80, 100, 50, 0});
    setBox(3, {3, 300, 200, 340, 210, 3, 100, 250, 100});
    save();
    // The swapped corners are in the live tables, not just in the file. Box 2, of kind 6, keeps
    // its corners as they were entered.
    EXPECT_EQ((std::array{boxes.x1[1], boxes.y1[1], boxes.x2[1], boxes.y2[1]}), (std::array{100.f, 50.f, 200.f, 80.f}));
    EXPECT_EQ((std::array{boxes.x1[2], boxes.y1[2], boxes.x2[2], boxes.y2[2]}), (std::array{200.f, 80.f, 100.f, 50.f}));
    EXPECT_EQ((std::array{boxes.x1[3], boxes.x2[3], boxes.auxX[3], boxes.y1[3], boxes.y2[3], boxes.auxY[3]}),
              (std::array{100.f, 140.f, 300.f, 200.f, 210.f, 250.f}));
}

// The bytes alone leave the tables as they are; they are those a save writes.
TEST_F(LevelFile, TheBytesOfALevelLeaveItAsItIs) {
    model::level.boxCount = 2;
    setBox(1, {1, 200, 80, 100, 50, 0});
    setBox(2, {3, 300, 200, 340, 210, 3, 100, 250, 100});
    const model::Level before = model::level;
    // The bytes must be made before save(), which reorders the tables; afterwards the comparison
    // would no longer show that levelText does the ordering itself.
    const std::string bytes = levelfile::levelText(model::level);
    EXPECT_TRUE(model::sameLevel(model::level, before));
    EXPECT_EQ(bytes, save());
    EXPECT_FALSE(model::sameLevel(model::level, before));  // the save put them in order
}

// 2 + (2^25 - 5) is 33554429, whose nearest float is 33554428; rounding the
// difference to a float first would end on 33554432.
TEST_F(LevelFile, KindThreeMoveIsRoundedOnce) {
    model::level.boxCount = 1;
    // The extra point 2 lies below x1 = 5, so the two trade places and x2 has to follow. Floats of
    // this size are 2 apart, so 33554429 falls midway between two of them, and the tie goes to the
    // one with the even significand.
    setBox(1, {3, 5, 0, 33554432, 0, 0, 2, 0, 0});
    save();
    EXPECT_EQ(boxes.x1[1], 2.0f);
    EXPECT_EQ(boxes.auxX[1], 5.0f);
    EXPECT_EQ(boxes.x2[1], 33554428.0f);
}

TEST_F(LevelFile, ReadsTheExampleWhateverTheLines) {
    // Line breaks count as mere space between items: the counts and kinds alone decide where a
    // record ends. Saving brings any of these layouts back to one record per line.
    const std::string oneLine = " 2  1  0  1  100  50  200  80  0  3  300  200  340  210  3  500  200  100  4  320  240  10  20 \r\n";
    std::string eachOnItsOwn;
    for (const char* n : {"2", "1", "0", "1", "100", "50", "200", "80", "0", "3", "300", "200", "340", "210", "3",
                          "500", "200", "100", "4", "320", "240", "10", "20"})
        eachOnItsOwn += std::string(" ") + n + " \r\n";
    for (const auto& text : {exampleText, oneLine, eachOnItsOwn}) {
        model::resetModel();
        model::editor.installPath = box.levels;
        model::editor.levelNum = "999";
        load(text);
        EXPECT_EQ(model::level.boxCount, 2);
        EXPECT_EQ(model::level.pointCount, 1);
        EXPECT_EQ(save(), exampleText);
    }
}

TEST_F(LevelFile, FieldsARecordDoesNotCarryKeepTheirValues) {
    // Box 1 starts as kind 3 with its longer record filled. The loaded kind 1 record has six
    // items, so 11, 12 and 13 must remain. Box 3 lies beyond the new count of 2.5, which takes in
    // records 1 and 2.
    model::level.boxCount = 3;
    setBox(1, {3, 1, 1, 1, 1, 1, 11, 12, 13});
    setBox(3, {1, 9, 9, 9, 9, 9});
    setPoint(1, {4, 0, 0, 31, 32});
    load(vt::levelText({" 2.5  1  4 ", " 1  0  0  0  0  0 ", " 2  0  0  0  0  0 ", " 1  5  6 "}));
    EXPECT_EQ(model::level.boxCount, 2.5f);  // fractional counts read the records up to them
    EXPECT_EQ(model::level.extraHeader, 4.0f);
    EXPECT_EQ((std::array{boxes.kind[1], boxes.auxX[1], boxes.auxY[1], boxes.speed[1]}), (std::array{1.f, 11.f, 12.f, 13.f}));
    EXPECT_EQ(boxes.kind[2], 2.0f);
    EXPECT_EQ(boxes.x1[3], 9.0f);  // above the new count
    EXPECT_EQ((std::array{points.kind[1], points.x[1], points.radius[1], points.jForce[1]}), (std::array{1.f, 5.f, 31.f, 32.f}));
}

TEST_F(LevelFile, CountsBelowOneReadNoRecords) {
    setBox(1, {2, 7});
    // Records are read while their number is at most the count, and 1 is already above .5 and -3.
    // The odd counts are still stored and written back as they are.
    load(vt::levelText({" .5 -3  0 "}));
    EXPECT_EQ(model::level.boxCount, 0.5f);
    EXPECT_EQ(model::level.pointCount, -3.0f);
    EXPECT_EQ(boxes.x1[1], 7.0f);
    EXPECT_EQ(save(), vt::levelText({" .5 -3  0 "}));
}

TEST_F(LevelFile, SevenDigitsComeBackRounded) {
    // 1.234568E+07 reads as 12345680, so the digits lost when 12345678 was printed do not return.
    // Seven digits or fewer come back as the same float.
    load(vt::levelText({" 1  0  0 ", " 2  1.234568E+07  1234567  .1 -99.5  0 "}));
    EXPECT_EQ(boxes.x1[1], 12345680.0f);
    EXPECT_EQ(boxes.y1[1], 1234567.0f);
    EXPECT_EQ(boxes.x2[1], 0.1f);
    EXPECT_EQ(boxes.y2[1], -99.5f);
}

// Boxes and points above 100 have no tag, radius or jForce: their items are
// read past and dropped, and they are written as 0.
TEST_F(LevelFile, ObjectsAboveOneHundredStayInStep) {
    // The header is lines[0] and box i is lines[i], so lines[101] is the last box and lines.back()
    // the last point.
    std::vector<std::string> lines{" 101  101  0 "};
    for (int i = 1; i <= 100; ++i) lines.push_back(" 1  0  0  0  0  0 ");
    lines.push_back(" 5  1  2  3  4  400  5  6  77 ");
    for (int j = 1; j <= 100; ++j) lines.push_back(" 1  0  0 ");
    lines.push_back(" 4  8  9  10  20 ");
    load(vt::levelText(lines));
    // The extra point reaches box 101; only the tag has no slot. Its 77 must still be consumed, or
    // it would be taken for the kind of point 1.
    EXPECT_EQ(boxes.auxY[101], 6.0f);
    EXPECT_EQ(model::get(boxes.tag, 101), 0.0f);
    EXPECT_EQ((std::array{points.kind[101], points.x[101], points.y[101]}), (std::array{4.f, 8.f, 9.f}));
    EXPECT_EQ(model::get(points.radius, 101), 0.0f);
    // The dropped values are written as 0 instead of being left out, which keeps these records at
    // nine and five items.
    lines[101] = " 5  1  2  3  4  400  5  6  0 ";
    lines.back() = " 4  8  9  0  0 ";
    EXPECT_EQ(save(), vt::levelText(lines));
}

// A kind whose print form is a kind with a longer record is written with that
// record, so the file reads back as its print forms say, record for record.
TEST_F(LevelFile, KindsWithinRoundingOfALongerRecordReadBackInStep) {
    // 3.0000002 is not 3, so it is read with the short record, but in seven digits it prints as 3.
    // It is therefore saved with nine items, its unread fields as 0. With six, the next read would
    // take the following box's first three items as its own. Point kind 3.9999998 does the same
    // with 4.
    load(vt::levelText({" 3  2  0 ", " 3.0000002 -1 -2  3  4  5 ", " 4.9999995  6  7  8  9  10 ", " 1  11  12  13  14  15 ",
                        " 3.9999998  16  17 ", " 1  18  19 "}));
    EXPECT_EQ(save(), vt::levelText({" 3  2  0 ", " 3 -1 -2  3  4  5  0  0  0 ", " 5  6  7  8  9  10  0  0  0 ",
                                     " 1  11  12  13  14  15 ", " 4  16  17  0  0 ", " 1  18  19 "}));
    levelfile::readLevelFile();
    EXPECT_EQ((std::array{boxes.kind[1], boxes.kind[2], boxes.kind[3], boxes.x1[3]}), (std::array{3.f, 5.f, 1.f, 11.f}));
    EXPECT_EQ((std::array{points.kind[1], points.kind[2], points.x[2]}), (std::array{4.f, 1.f, 18.f}));
}

TEST_F(LevelFile, BadInputFails) {
    struct Case {
        const char* what;
        std::string text;
        int number;
    };
    const Case cases[] = {
        {"fewer records than announced", vt::levelText({" 2  0  0 ", " 1  0  0  0  0  0 "}), 62},
        {"record cut short", " 1  0  0 \r\n 3  0  0  0  0  3  1 ", 62},
        {"empty file", "", 62},
        {"too large for single precision", vt::levelText({" 1  0  0 ", " 1  3.5E+38  0  0  0  0 "}), 6},
        {"more than 200 boxes", vt::levelText({" 201  0  0 "}), 9},
        {"more than 200 points", vt::levelText({" 0  201  0 "}), 9},
    };
    // The model is not reset between cases, so the check after the loop sees what the last case
    // left. The case with 201 points has to stay last.
    for (const auto& c : cases) {
        box.writeLevel("999", c.text);
        EXPECT_EQ(failureOf(levelfile::readLevelFile), c.number) << c.what;
    }
    EXPECT_EQ(model::level.pointCount, 201.0f);  // the header is in before the count is refused
}

TEST_F(LevelFile, CountsUpToTwoHundredAndAFractionAreRead) {
    // A count of 200.5 passes although it is above 200, because the last record it takes in is
    // number 200. Each x1 holds its record's number, so x1[200] shows that the reading reached the
    // end in step.
    std::vector<std::string> lines{" 200.5  0  0 "};
    for (int i = 1; i <= 200; ++i) lines.push_back(" 2  " + std::to_string(i) + "  0  0  0  0 ");
    load(vt::levelText(lines));
    EXPECT_EQ(boxes.x1[200], 200.0f);
}

TEST_F(LevelFile, TextThatIsNoNumberReadsAsZero) {
    // Each word is consumed as one item and gives 0, so the numbers after it stay in place. "abc"
    // makes the kind 0, which has six items, and 5 ends up in time.
    load(" 1  x  junk \r\n abc  1  2  3  4  5 \r\n");
    EXPECT_EQ(model::level.boxCount, 1.0f);
    EXPECT_EQ(model::level.pointCount, 0.0f);
    EXPECT_EQ((std::array{boxes.kind[1], boxes.x1[1], boxes.time[1]}), (std::array{0.f, 1.f, 5.f}));
}

TEST_F(LevelFile, MissingFileLeavesTheTablesAlone) {
    exampleLevel();
    model::level.extraHeader = 3;
    const auto boxesBefore = boxes;
    const auto pointsBefore = points;
    // There is no file for this number in the sandbox. The failure has to come before the header
    // is stored, as the unchanged counts below show.
    model::editor.levelNum = "12";
    EXPECT_EQ(failureOf(levelfile::readLevelFile), 53);
    EXPECT_EQ(model::level.boxCount, 2.0f);
    EXPECT_EQ(model::level.pointCount, 1.0f);
    EXPECT_EQ(model::level.extraHeader, 3.0f);
    // Comparing the bytes covers the slots beyond the counts as well.
    EXPECT_EQ(std::memcmp(&boxes, &boxesBefore, sizeof boxes), 0);
    EXPECT_EQ(std::memcmp(&points, &pointsBefore, sizeof points), 0);
}

TEST_F(LevelFile, PathFailures) {
    // A directory with the level's name stands where the file should be, so the path exists but
    // can be neither read nor written as a file.
    fs::create_directory(box.levels + "level5.dat");
    model::editor.levelNum = "5";
    EXPECT_EQ(failureOf(levelfile::readLevelFile), 75);
    EXPECT_EQ(failureOf(levelfile::writeLevelFile), 75);
    model::editor.installPath = box.dir + "/nowhere/";
    EXPECT_EQ(failureOf(levelfile::readLevelFile), 76);
    EXPECT_EQ(failureOf(levelfile::writeLevelFile), 76);
    // The failed save must not have created the folder.
    EXPECT_FALSE(fs::exists(box.dir + "/nowhere"));
}

TEST_F(LevelFile, SaveThatFailsPartWayKeepsTheEarlierFile) {
    box.writeLevel("999", exampleText);
    model::level.boxCount = 200;
    // A record comes to 36 bytes with its line end, so 200 of them make about 7200, well past the
    // 4096 allowed below.
    for (int i = 1; i <= 200; ++i) setBox(i, {3, 0.1234567f, 1, 2, 3, 4, 5, 6, 7});
#ifdef _WIN32
    GTEST_SKIP() << "a file size limit for one child process is POSIX's (setrlimit, fork)";
#else
    // The limit is set in a child process because it holds for the whole process, and a lowered
    // hard limit cannot normally be raised again.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Crossing the limit raises this signal, which by default ends the process. Ignored, it
        // lets the write fail with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The number travels to the parent as the exit status: 0 means that the save went through,
        // 1 that something other than a Failure was thrown.
        int number = 0;
        try {
            levelfile::writeLevelFile();
        } catch (const platform::Failure& e) {
            number = e.number;
        } catch (...) {
            number = 1;
        }
        ::_exit(number);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 61);
    EXPECT_EQ(saved(), exampleText);
    // The folder must hold just the earlier file, with no partly written one beside it.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(box.levels)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"level999.dat"});
#endif
}

// Mixes ordinary numbers with the edges of the float range: multiples of 10, values up to 1000 of
// either sign, values close to the largest float, tiny ones, zero and random bit patterns.
float randomValue(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float sign = pick(2) ? 1.0f : -1.0f;
    switch (pick(6)) {
        case 0: return static_cast<float>(pick(64) * 10);
        case 1: return sign * unit(rng) * 1000.0f;
        case 2: return sign * FLT_MAX * (1.0f - unit(rng) * 1e-3f);
        case 3: return sign * FLT_MIN * unit(rng) * 4.0f;  // subnormal and just normal
        case 4: return 0.0f;
        default: {
            float f;
            do {
                // Random bits reach exponents that the other cases seldom give. Patterns that are
                // infinity or NaN are drawn again.
                const std::uint32_t bits = static_cast<std::uint32_t>(rng());
                std::memcpy(&f, &bits, sizeof f);
            } while (!std::isfinite(f));
            return f;
        }
    }
}

float randomKind(std::mt19937& rng, int kinds) {
    // With kinds = 6 this draws 0 to 8: 0 to 6 are the kinds themselves, 7 gives 3.5 and 8 a
    // random value.
    const int k = static_cast<int>(rng() % static_cast<unsigned>(kinds + 3));
    if (k <= kinds) return static_cast<float>(k);
    return k == kinds + 1 ? 3.5f : randomValue(rng);
}

// Counts, header and values at random, whole counts mostly.
void randomLevel(std::mt19937& rng, bool halfCount) {
    const int nBoxes = static_cast<int>(rng() % 201);
    const int nPoints = static_cast<int>(rng() % 201);
    // Adding a half leaves the records the same, even at 200.5, but the header must carry the
    // fraction.
    model::level.boxCount = static_cast<float>(nBoxes) + (halfCount ? 0.5f : 0.0f);
    model::level.pointCount = static_cast<float>(nPoints);
    model::level.extraHeader = randomValue(rng);
    for (int i = 1; i <= nBoxes; ++i) {
        std::vector<float> v{randomKind(rng, 6)};
        for (int k = 1; k < 9; ++k) v.push_back(randomValue(rng));
        setBox(i, v);
    }
    for (int j = 1; j <= nPoints; ++j) {
        std::vector<float> v{randomKind(rng, 4)};
        for (int k = 1; k < 5; ++k) v.push_back(randomValue(rng));
        setPoint(j, v);
    }
}

TEST_F(LevelFile, RandomLevelsSurviveARoundTrip) {
    std::mt19937 rng(20240601);
    for (int level = 0; level < 40; ++level) {
        model::resetModel();
        model::editor.installPath = box.levels;
        model::editor.levelNum = "999";
        // Levels 1, 5, 9 and so on, ten of the forty, get a fractional box count.
        randomLevel(rng, level % 4 == 1);
        const std::string first = save();
        // Without this reset, the second save could repeat values still in the tables that the
        // file never delivered.
        model::resetModel();
        model::editor.installPath = box.levels;
        model::editor.levelNum = "999";
        levelfile::readLevelFile();
        // The texts are compared, not the tables: the first save rounds values to seven digits, so
        // the tables may differ while the text must not.
        ASSERT_EQ(save(), first) << "level " << level;
    }
}

// A save that is handed the level's bytes writes what one that makes them
// writes, and leaves the same tables.
TEST_F(LevelFile, ASaveOfBytesMadeBeforeWritesAndOrdersAsASaveThatMakesThem) {
    std::mt19937 rng(20261225);
    for (int level = 0; level < 100 / vt::sanitizerShare; ++level) {
        model::resetModel();
        model::editor.installPath = box.levels;
        model::editor.levelNum = "999";
        randomLevel(rng, false);
        // The copy has to be taken before save(), which puts the tables in order.
        const model::Level before = model::level;
        const std::string made = save();
        const model::Level ordered = model::level;
        // Puts the unordered level back, so writeLevelFileText has to order the tables itself to
        // match the copy taken after the first save.
        model::level = before;
        levelfile::writeLevelFileText(levelfile::levelText(before));
        ASSERT_EQ(saved(), made) << "level " << level;
        ASSERT_TRUE(model::sameLevel(model::level, ordered)) << "level " << level;
    }
}

}  // namespace
