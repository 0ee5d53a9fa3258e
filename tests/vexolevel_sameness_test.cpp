// vexolevel's quick ways against the plain ones they stand for: numbers in
// messages and JSON, the JSON text of a level, and the reports of check on
// seeded random files of every oddity a reader meets.
#include <gtest/gtest.h>
#include <png.h>

#include <bit>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "app/shared/page_image.h"
#include "app/vexolevel/item_text.h"
#include "app/vexolevel/level_check.h"
#include "app/vexolevel/level_json.h"
#include "levelfile/level_file.h"
#include "levelfile/level_records.h"
#include "platform/number_text.h"
#include "platform/page.h"
#include "model/model.h"
#include "tests/test_support.h"

namespace {

// Divides the number of rounds in the long loops. The check against a recorded hash does not use
// it, because that hash holds only for the full run of files.
constexpr int share = vt::sanitizerShare;

// Reads 32 random bits as a float, so tiny and huge magnitudes come up as often as ordinary ones.
// Infinities and NaN are drawn again; they are 1 in 256 of the patterns, so the loop rarely
// repeats.
float anyFloat(std::mt19937& rng) {
    for (;;) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (std::isfinite(v)) return v;
    }
}

// Mostly what levels hold: whole numbers of the page and of the editor's
// range, the powers of ten where the scientific form gets shorter, fractions.
float levelValue(std::mt19937& rng) {
    // Cases 0 to 4 take one draw in eight each, and the default takes the other three. Case 1
    // gives quarters from -2500 to 2500. Case 2 gives a power of two up to 2^29 with either sign,
    // moved by -1, 0 or 1. Case 3 gives 1 to 10 times a power of ten up to 10^8.
    switch (rng() % 8) {
    case 0: return anyFloat(rng);
    case 1: return static_cast<float>(static_cast<int>(rng() % 20001) - 10000) / 4;
    case 2: return std::ldexp(1.0f, static_cast<int>(rng() % 30)) * (rng() % 2 ? 1 : -1) + static_cast<float>(rng() % 3) - 1;
    case 3: return static_cast<float>(rng() % 10 + 1) * std::pow(10.0f, static_cast<float>(rng() % 9)) * (rng() % 2 ? 1 : -1);
    case 4: return rng() % 2 ? 0.0f : -0.0f;
    default: return static_cast<float>(static_cast<int>(rng() % 2001) - 1000);
    }
}

TEST(VexolevelSameness, ValueTextIsTheExactWayForEveryValue) {
    for (int n = -70000; n <= 70000; n += share) {
        const float v = static_cast<float>(n);
        ASSERT_EQ(vexolevel::valueText(v), vexolevel::valueTextExact(v)) << n;
    }
    // Values around 2^24, where singles stop holding every whole number, around ten million, and
    // at both ends of the range. Each is tried with both signs, so both zeros are covered.
    for (const float edge : {16777215.0f, 16777216.0f, 16777218.0f, 9999999.0f, 10000000.0f, 12345680.0f, 123456792.0f,
                             -0.0f, 1e-45f, 3.4028235e38f, 0.5f}) {
        EXPECT_EQ(vexolevel::valueText(edge), vexolevel::valueTextExact(edge)) << edge;
        EXPECT_EQ(vexolevel::valueText(-edge), vexolevel::valueTextExact(-edge)) << -edge;
    }
    std::mt19937 rng(26);
    for (int i = 0; i < 400000 / share; ++i) {
        // Whole numbers from -16777216 to 16777215, all of which a single holds exactly.
        const float whole = static_cast<float>(static_cast<std::int32_t>(rng() % (1u << 25)) - (1 << 24));
        const float v = rng() % 2 ? whole : levelValue(rng);
        ASSERT_EQ(vexolevel::valueText(v), vexolevel::valueTextExact(v)) << v;
    }
}

TEST(VexolevelSameness, ValueAsWrittenIsWhatTheWriterPrintsReadBack) {
    std::mt19937 rng(29);
    for (int i = 0; i < 400000 / share; ++i) {
        // The first 20002 rounds walk the whole numbers from -10001 to 10000. After that every
        // third value is moved one step towards zero, so 3 becomes about 2.9999998, a value close
        // enough to a whole number to be mistaken for it.
        const float v = i < 20002 ? static_cast<float>(i - 10001) : i % 3 ? levelValue(rng) : std::nextafter(levelValue(rng), 0.0f);
        const float plain = platform::storeSingle(platform::parseNumber(platform::formatNumber(v)));
        // Compared as bits, because == would call 0 and -0 equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(levelfile::kindAsWritten(v)), std::bit_cast<std::uint32_t>(plain)) << v;
    }
    // 16777217 has no single of its own, so that literal is already 16777216.
    for (const float edge : {9999999.0f, 10000000.0f, 10000001.0f, 16777217.0f, -0.0f})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(levelfile::kindAsWritten(edge)),
                  std::bit_cast<std::uint32_t>(platform::storeSingle(platform::parseNumber(platform::formatNumber(edge)))))
            << edge;
}

TEST(VexolevelSameness, JsonTextIsTheTreesText) {
    std::mt19937 rng(27);
    // Holds kinds with and without extra items, and values between kinds; 3.0000002 is the next
    // single above 3 and must not be taken for it by one way alone.
    const float kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 3.5f, -1, 3.0000002f};
    for (int level = 0; level < 600 / share; ++level) {
        model::resetModel();
        auto& b = model::level.boxes;
        auto& p = model::level.points;
        // Empty tables, full ones and everything between.
        model::level.boxCount = static_cast<float>(level % 7 == 0 ? 0 : level % 7 == 1 ? 200 : rng() % 201);
        // The two remainders run independently: level 0 has both tables empty, level 1 has both
        // full, and level 7 has no boxes but a random number of points.
        model::level.pointCount = static_cast<float>(level % 5 == 0 ? 0 : level % 5 == 1 ? 200 : rng() % 201);
        model::level.extraHeader = levelValue(rng);
        // Rows count from 1. All of them are filled, also those past the counts, so a writer that
        // runs past a count would show values the other does not.
        for (int i = 1; i <= model::maxBoxes; ++i) {
            model::put(b.kind, i, kinds[rng() % std::size(kinds)]);
            model::put(p.kind, i, kinds[rng() % std::size(kinds)]);
            // A braced list in a loop must hold pointers of one type, so a column of another type
            // needs a list of its own.
            for (auto* column : {&b.x1, &b.y1, &b.x2, &b.y2, &b.time, &b.auxX, &b.auxY, &b.speed, &p.x, &p.y})
                model::put(*column, i, levelValue(rng));
            for (auto* column : {&b.tag, &p.radius, &p.jForce}) model::put(*column, i, levelValue(rng));
        }
        // Both sides read the same global model, so nothing may change it between the two calls.
        ASSERT_EQ(vexolevel::levelJsonTextNow(), vexolevel::levelJsonText(vexolevel::levelToJson())) << "level " << level;
    }
}

// The plainest libpng writer of a page: its 16 colours and its rows as they are.
bool writePlainPng(const std::string& path, const platform::Page& page) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports a failure by jumping back to this point, where
    // setjmp then returns nonzero. It has to stand before the calls that write.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    // One byte for each pixel, holding the palette index, so a page row can be passed on without
    // conversion. The default settings matter as well: other compression or filters would give
    // other bytes for the same picture.
    png_set_IHDR(png, info, platform::pageWidth, platform::pageHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = platform::palette[static_cast<std::size_t>(i)];
        // Each cast keeps the low byte, so 0xAA5500 splits into AA, 55 and 00.
        colours[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < platform::pageHeight; ++y)
        png_write_row(png, &page.pixels[static_cast<std::size_t>(y * platform::pageWidth)]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a failure here means the file is incomplete.
    return std::fclose(f) == 0;
}

TEST(VexolevelSameness, PagePngIsThePlainWritersBytes) {
    vt::Sandbox box;
    std::mt19937 rng(30);
    for (int page = 0; page < 12; ++page) {
        // Runs of one colour as levels draw them, and noise that deflate cannot pack.
        for (std::size_t i = 0; i < platform::page.pixels.size();) {
            // Every third page, starting with the first, is noise with a new draw for each pixel.
            // The others have runs of 1 to 700 pixels, which can cross the end of a 640-pixel row;
            // the fill below cuts the last run at the end of the page.
            const std::size_t run = page % 3 == 0 ? 1 : rng() % 700 + 1;
            std::fill_n(&platform::page.pixels[i], std::min(run, platform::page.pixels.size() - i), rng() % 16);
            i += run;
        }
        ASSERT_TRUE(shared::writePagePng(box.dir + "/ours.png", platform::page));
        ASSERT_TRUE(writePlainPng(box.dir + "/plain.png", platform::page));
        // Compares the files, not the decoded pixels, so the chunks and the compressed data must
        // agree too.
        EXPECT_EQ(box.readFile("ours.png"), box.readFile("plain.png")) << "page " << page;
    }
    // The page is global and still holds the last random picture, so it is reset for the tests
    // that follow.
    platform::resetPage();
}

// A level file as a careless hand or an old save leaves it: items of every
// form, separators of every sort, records cut short, trailing data.
std::string oddLevelFile(std::mt19937& rng) {
    const char* const odd[] = {"abc", "12abc", "-", "", "1E39", "1\t2", ".1234567891", "12345678", "3.0000002",
                               "3.9999998", "1E+07", "-0", "+5", "1.5D3", "40000", "-5", "1e-45", ".", "5e"};
    const char* const kinds[] = {"1", "2", "3", "4", "5", "6", "0", "7", "3.5", "3.0000002", "3.9999998"};
    // One item in twenty comes from the odd list, two have a decimal part, and the rest are whole
    // numbers from -30 to 669.
    auto item = [&]() -> std::string {
        const unsigned r = rng() % 20;
        if (r == 0) return odd[rng() % std::size(odd)];
        if (r < 3) return std::to_string(static_cast<int>(rng() % 2001) - 1000) + "." + std::to_string(rng() % 100);
        return std::to_string(static_cast<int>(rng() % 700) - 30);
    };
    // Out of 400 separators 8 contain a comma, 1 is a bare line feed, 3 are a full line end, and
    // the other 388 are two spaces.
    auto separator = [&]() -> std::string {
        const unsigned r = rng() % 400;
        return r < 4 ? "," : r < 8 ? " ,  " : r == 8 ? "\n" : r < 12 ? "\r\n " : "  ";
    };
    // About one file in thirty has 201 boxes, one more than a full table, with all of their
    // records written.
    const bool many = rng() % 30 == 0;
    const int boxes = many ? 201 : static_cast<int>(rng() % 2 ? rng() % 201 : rng() % 12);
    const int points = static_cast<int>(rng() % 2 ? rng() % 201 : rng() % 12);
    std::string text = " " + std::to_string(boxes) + "  " + std::to_string(points) + "  " + item() + " \r\n";
    // Mostly records as long as their kinds take, now and then one short.
    auto record = [&](bool box) {
        const std::string kind = rng() % 10 ? kinds[rng() % 6] : kinds[rng() % std::size(kinds)];
        const bool longer = box ? kind == "3" || kind == "5" : kind == "4";
        // The != flips the usual length once in forty. A box of kind 3 then gets six items instead
        // of nine, and a box of kind 1 gets nine instead of six. A point goes from three to five
        // or back.
        const int items = (box ? 6 : 3) + (longer != (rng() % 40 == 0) ? (box ? 3 : 2) : 0);
        text += " " + kind;
        for (int k = 1; k < items; ++k) text += separator() + item();
        text += rng() % 200 == 0 ? " \n" : " \r\n";
    };
    for (int i = 0; i < boxes; ++i) record(true);
    for (int j = 0; j < points; ++j) record(false);
    const unsigned end = rng() % 12;
    // The cut can fall anywhere, inside an item too, and may leave nothing or the whole text.
    if (end == 0) text.resize(rng() % (text.size() + 1));
    else if (end == 1) text += " 5 5 5 ";
    return text;
}

// Takes the hash so far and returns it carried on, so feeding strings one by one equals hashing
// them joined. The product wraps at 64 bits, as unsigned arithmetic does.
std::uint64_t fnv1a(std::uint64_t hash, const std::string& bytes) {
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211u;
    return hash;
}

// The reports of every file folded into one hash, held against the hash
// that the plain, item-by-item check gave for the same files.
TEST(VexolevelSameness, CheckReportsWhatThePlainCheckReported) {
    // The seed fixes the files. A change to the draws in oddLevelFile, to the number of files or
    // to the wording of a message calls for new expected values below.
    std::mt19937 rng(28);
    std::uint64_t hash = 14695981039346656037u;
    std::size_t problems = 0;
    for (int file = 0; file < 3000; ++file) {
        platform::InputFile f = platform::inMemory(oddLevelFile(rng));
        for (const vexolevel::Problem& p : vexolevel::checkLevel(f)) {
            // Offset and message both count, and so does the order in which problems are reported.
            hash = fnv1a(hash, std::to_string(p.offset) + ":" + p.message + "\n");
            ++problems;
        }
    }
    // The count tells a lost or added report from one whose text or place changed.
    EXPECT_EQ(problems, 95372u);
    EXPECT_EQ(hash, 9551780515331288903u) << "the reports of check differ from the plain check's";
}

}  // namespace
