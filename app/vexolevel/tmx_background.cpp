/*
 * Makes the picture of an empty page and returns it as base64 text. The editor's own drawing runs
 * with the object counts at 0, the first pixel of each row is turned into RGB, libpng encodes that
 * column one pixel wide, and base64 makes it text for a map.
 */
#include "app/vexolevel/tmx_background.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/startup.h"
#include "model/model.h"
#include "platform/page.h"

namespace vexolevel::tmx {

namespace {

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? bytes[i + k] : 0u);
        // With n bytes in the group, n + 1 digits count and the rest is padding: the single byte
        // 77 gives 19 and 16, so TQ==.
        for (std::size_t k = 0; k < 4; ++k) text += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

}  // namespace

std::string backgroundColumnPng() {
    // The page of a level without objects, drawn by the editor itself; the tables are put back after.
    const float boxes = model::level.boxCount, points = model::level.pointCount;
    model::level.boxCount = model::level.pointCount = 0;
    // platform::page keeps the empty page afterwards; only the counts are restored.
    platform::resetPage();
    core::drawLevelPage();
    model::level.boxCount = boxes;
    model::level.pointCount = points;

    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < platform::pageHeight; ++y) {
        const std::uint32_t c = platform::palette[platform::page.pixels[static_cast<std::size_t>(y * platform::pageWidth)]];
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 1;
    image.height = static_cast<png_uint_32>(platform::pageHeight);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Without a buffer libpng only works out the size, which the second call needs for its memory.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<std::uint8_t> png(size);
    if (size == 0 || !png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error("the background picture cannot be made");
    png.resize(size);
    return base64(png);
}

}  // namespace vexolevel::tmx
