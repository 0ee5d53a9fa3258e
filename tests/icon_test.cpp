// The icon files the build installs: every PNG size and the SVG show the
// same picture, pixel for pixel, in the page's colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/icon/icon_picture.h"
#include "app/shared/page_image.h"
#include "platform/page.h"

namespace {

TEST(Icon, EveryPngSizeIsTheDesignScaledWhole) {
    for (int size : icon::pngSizes) {
        const std::string path = VEXO_ICON_DIR "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" VEXO_APP_ID ".png";
        const shared::IndexedImage image = shared::readIndexedPng(path);
        // The loops below index pixels as y * size + x, so a wrong width or height has to stop the
        // test first.
        ASSERT_EQ(image.width, size) << path;
        ASSERT_EQ(image.height, size) << path;
        // Mismatches are counted, so a bad image gives one failure with a total instead of one for
        // each pixel.
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                wrong += image.pixels[static_cast<std::size_t>(y * size + x)] !=
                         icon::pixelAt(x * icon::side / size, y * icon::side / size);
        EXPECT_EQ(wrong, 0) << path;
    }
}

// Paints the rectangles into a grid of colours as a renderer would, later ones over earlier ones,
// then compares the grid with the design.
TEST(Icon, TheSvgPaintsTheSamePixels) {
    std::ifstream in(VEXO_ICON_DIR "/scalable/apps/" VEXO_APP_ID ".svg");
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    ASSERT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos) << svg;
    // One above 0xFFFFFF, the largest six-digit colour, so an unpainted pixel can't be mistaken
    // for a painted one.
    std::vector<std::uint32_t> painted(icon::side * icon::side, 0x1000000);  // none
    // Matches only rectangles one row high, with the attributes in this order and uppercase hex
    // digits; one written otherwise is skipped and its pixels stay unpainted.
    const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="#([0-9A-F]{6})"/>)re");
    for (std::sregex_iterator r(svg.begin(), svg.end(), rect), end; r != end; ++r) {
        const int x = std::stoi((*r)[1]), y = std::stoi((*r)[2]), width = std::stoi((*r)[3]);
        for (int i = x; i < x + width; ++i)
            painted.at(static_cast<std::size_t>(y * icon::side + i)) = static_cast<std::uint32_t>(std::stoul((*r)[4], nullptr, 16));
    }
    for (int y = 0; y < icon::side; ++y)
        for (int x = 0; x < icon::side; ++x) {
            // A clear pixel must have no rectangle over it; any other must carry its palette
            // colour.
            const std::uint8_t c = icon::pixelAt(x, y);
            EXPECT_EQ(painted[static_cast<std::size_t>(y * icon::side + x)],
                      c == icon::clear ? 0x1000000 : platform::palette[c])
                << "pixel " << x << ", " << y;
        }
}

}  // namespace
