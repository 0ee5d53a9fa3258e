// Level files and config.dat that are no small plain files: devices, FIFOs,
// huge files, endless items, odd paths. Each ends promptly, with its message,
// in memory that does not grow with the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "core/guarded_main.h"
#include "tests/child_run.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string startMessage = "Start Vexo.exe first and configure your install Path!!\n";
// The box's top edge runs along y 50, so a drawn page has colour 9 at 150,50.
const std::string oneBox = " 1  0  0 \r\n 1  100  50  200  80  0 \r\n";

TEST(OddFiles, DeviceOrFifoEndsPromptlyWithItsMessage) {
    struct Case {
        std::string file, expectedErr, operation;
    };
    // Both files fail with error 75, but config.dat adds the start message and is reported as a
    // failed read, the level as a failed open.
    for (const Case& c : {Case{"config.dat", "Error #:  75 \n" + startMessage, "could not read"},
                          Case{"levels/level999.dat", "Some Fuckin' Error : 75 \n", "could not open"}}) {
        for (const std::string odd : {"zero", "fifo"}) {
            vt::Sandbox box;
            const std::string path = box.dir + "/" + c.file;
            // mkfifo fails when the name is taken, so a file already there has to go first; remove
            // accepts a missing one.
            fs::remove(path);
            if (odd == "zero") {
                // Making a device node usually needs special rights. Without them this case is
                // skipped and the FIFO is still tested.
                if (!box.makeDevice(c.file, 5)) continue;  // mknod is not allowed here
            } else {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            }
            const vt::ChildRun run = vt::runChild(box, "Up", 20);
            // A zero device has no end, and a plain open of a FIFO waits for a writer, so a
            // careless read would hang here.
            EXPECT_FALSE(run.killed) << c.file << " " << odd;
            EXPECT_EQ(run.status, 1) << c.file << " " << odd;
            EXPECT_EQ(run.err, c.expectedErr + vt::fileLine(c.operation, path, "error 75, path/file access error"))
                << c.file << " " << odd;
        }
    }
}

// 48 MB of each kind; the file must cost no more memory than a small one.
TEST(OddFiles, LongFilesReadAsTheirItemsSayInBoundedMemory) {
    constexpr std::size_t big = 48u << 20;
    struct Case {
        const char* what;
        std::string bytes;
        std::string expectedErr;
        int status;
    };
    // The small file must come first, because its run sets the memory that the others are measured
    // against. Trailing data is not reached once the counted items are read, and the line feeds
    // drop out of their item, so those levels load like the small one. A 1 with 48 million zeros
    // must end as an overflow.
    const Case cases[] = {
        {"small", oneBox, "", 0},
        {"trailing data", oneBox + std::string(big, 'x'), "", 0},
        {"leading blanks", std::string(big, ' ') + oneBox, "", 0},
        {"line feeds inside an item", " 1" + std::string(big, '\n') + "  0  0 \r\n 1  100  50  200  80  0 \r\n", "", 0},
        {"a number longer than any", " 1" + std::string(big, '0') + " ",
         "Some Fuckin' Error : 6 \nvexoedit-headless: could not open $level999.dat: error 6, a value too large for "
         "single precision\n", 1},
    };
    long smallPeak = 0;
    for (const Case& c : cases) {
        vt::Sandbox box;
        box.writeLevel("999", c.bytes);
        const vt::ChildRun run = vt::runChild(box, "\"#\" @shot page.png", 60);
        EXPECT_EQ(run.status, c.status) << c.what;
        std::string expectedErr = c.expectedErr;
        // The directory is known once the sandbox exists, so the table holds a $ in its place.
        if (auto at = expectedErr.find('$'); at != std::string::npos) expectedErr.replace(at, 1, box.levels);
        EXPECT_EQ(run.err, expectedErr) << c.what;
        if (c.status == 0) {
            // Index 50 * 640 + 150 is the pixel at x 150, y 50, on the top edge of the box.
            EXPECT_EQ(vt::readShot(box.dir + "/page.png").at(50 * 640 + 150), 9) << c.what;
        }
        if (smallPeak == 0) smallPeak = run.peakKilobytes;
        // The allowance is 8 MB, well under the 48 MB of filler, so holding the file in memory
        // would fail the test.
        EXPECT_LT(run.peakKilobytes, smallPeak + 8 * 1024) << c.what;
    }
}

TEST(OddFiles, ConfigPaths) {
    struct Case {
        const char* what;
        std::string config;  // $ stands for the install directory
        std::string expectedErr;
    };
    // The lengths 8 and 5 are given because a plain literal would end at its NUL. A NUL or a path
    // past PATH_MAX is a bad file name, error 64. A quoted path without its closing quote ends at
    // the line end, and an unquoted one at the comma.
    const Case cases[] = {
        {"a NUL in the path", std::string("\"$\0x/\"\r\n", 8), "Error #:  64 \n" + startMessage + "#"},
        {"an unquoted NUL", std::string(" $\0\r\n", 5), "Error #:  64 \n" + startMessage + "#"},
        {"a path longer than any", "\"$" + std::string(PATH_MAX, 'a') + "/\"", "Error #:  64 \n" + startMessage + "#"},
        {"an unterminated quote ends at the line end", "\"$\r\nthe rest\"", ""},
        {"... also at a line feed alone", "\"$\nthe rest\"", ""},
        {"a long run of blanks first", std::string(8u << 20, ' ') + "$,more", ""},
    };
    for (const Case& c : cases) {
        vt::Sandbox box;
        std::string config = c.config;
        // Each config must contain a $: without one, find returns npos and replace throws.
        config.replace(config.find('$'), 1, box.levels);
        box.writeFile("config.dat", config);
        box.writeLevel("999", oneBox);
        const vt::ChildRun run = vt::runChild(box, "\"#\" @shot page.png", 20);
        // A last # stands for the line that names config.dat.
        std::string expectedErr = c.expectedErr;
        // For an empty text size() - 1 wraps to a huge index, so the test for empty has to stand
        // before the indexing.
        if (auto at = expectedErr.size() - 1; !expectedErr.empty() && expectedErr[at] == '#')
            expectedErr.replace(at, 1, vt::fileLine("could not read", box.dir + "/config.dat", "error 64, bad file name"));
        EXPECT_EQ(run.err, expectedErr) << c.what;
        EXPECT_EQ(run.status, c.expectedErr.empty() ? 0 : 1) << c.what;
        if (c.expectedErr.empty()) {
            EXPECT_EQ(vt::readShot(box.dir + "/page.png").at(50 * 640 + 150), 9) << c.what;
        }
    }
}

TEST(OddFiles, NothingUnexpectedEscapesMain) {
    struct Case {
        std::function<int()> body;
        int status;
        std::string err;
    };
    // The lambdas that just throw need the written return type: it would otherwise be deduced as
    // void, which does not fit a function returning int. The thrown 42 is no std::exception, so
    // its message has no text to add.
    const Case cases[] = {
        {[] { return 7; }, 7, ""},
        {[]() -> int { throw std::bad_alloc(); }, 1, "prog: out of memory\n"},
        {[]() -> int { throw std::runtime_error("odd"); }, 1, "prog: unexpected failure: odd\n"},
        {[]() -> int { throw 42; }, 1, "prog: unexpected failure\n"},
    };
    for (const Case& c : cases) {
        // The capture has to begin before the call, and fetching the text ends it, so the next
        // case starts with an empty one.
        testing::internal::CaptureStderr();
        EXPECT_EQ(core::runGuarded("prog", c.body), c.status);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    }
}

}  // namespace
