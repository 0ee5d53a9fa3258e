/*
 * Writes and reads 8-bit palette PNGs through libpng. writePagePng passes the page's size to
 * writeIndexedPng, which opens the file, prepares the row buffer and leaves the libpng calls to
 * writePngRows; readPagePng wraps readIndexedPng and adds a size check. A libpng error jumps back
 * to the setjmp of the function at work, which frees the structs and returns false or an empty
 * image. A write that fails midway can leave a partial file behind.
 */
#include "app/shared/page_image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace shared {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng's part of writeIndexedPng; what lives across its setjmp is made by
// the caller, so that a longjmp out of libpng leaves it intact.
bool writePngRows(std::FILE* f, const std::uint8_t* pixels, int width, int height, int scale, bool clear,
                  std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either create call; destroying a null png does nothing.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp gives 0 on the first pass and non-zero when libpng jumps back after an error. It has
    // to run before the calls below, which report their errors this way.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width * scale), static_cast<png_uint_32>(height * scale), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Entries 0 to 15 take the page's colours, split from 0xRRGGBB by shifts and casts that keep
    // the low 8 bits. Entry 16 stays black and is see-through only by its alpha of 0.
    png_color colours[17]{};
    for (int i = 0; i < 16; ++i) {
        std::uint32_t rgb = platform::palette[static_cast<std::size_t>(i)];
        colours[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
    }
    png_set_PLTE(png, info, colours, clear ? 17 : 16);
    png_byte alpha[17];
    std::fill_n(alpha, 16, png_byte{255});
    alpha[16] = 0;
    if (clear) png_set_tRNS(png, info, alpha, 17, nullptr);
    // Writes the chunks that precede the pixels, so size, palette and alpha must all be set by
    // now.
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = &pixels[static_cast<std::size_t>(y * width)];
        if (scale == 1) {
            png_write_row(png, source);  // the pixels' own row
            continue;
        }
        // Integer division repeats each index: at scale 3, image pixels 0 to 2 take source pixel 0
        // and 3 to 5 take source pixel 1. The widened row is then written scale times for the
        // height.
        for (std::size_t x = 0; x < row.size(); ++x) row[x] = source[x / static_cast<std::size_t>(scale)];
        for (int copy = 0; copy < scale; ++copy) png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // FileCloser drops the result of fclose, so the flush here is what brings a full disk to the
    // caller's notice.
    return std::fflush(f) == 0;
}

}  // namespace

bool writeIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height, int scale) {
    // Checked before the open, which would empty an existing file.
    if (scale < 1 || scale > maxScale) return false;
    File f{std::fopen(path.c_str(), "wb")};
    if (!f) return false;
    std::vector<png_byte> row(static_cast<std::size_t>(width * scale));
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The see-through entry only where it is used, so that a page keeps its 16.
    const bool clear = std::memchr(pixels, 16, count) != nullptr;
    return writePngRows(f.get(), pixels, width, height, scale, clear, row);
}

bool writePagePng(const std::string& path, const platform::Page& p, int scale) {
    return writeIndexedPng(path, p.pixels.data(), platform::pageWidth, platform::pageHeight, scale);
}

IndexedImage readIndexedPng(const std::string& path) {
    File f{std::fopen(path.c_str(), "rb")};
    if (!f) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {};
    }
    IndexedImage image;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    // The rest relies on one byte per colour index and on rows arriving in a single pass, so other
    // colour types, bit depths and interlaced files are turned away.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8 ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // Each row is exactly width bytes and lands at y * width; in an image 640 wide, row 2 starts
    // at byte 1280.
    for (int y = 0; y < image.height; ++y)
        png_read_row(png, &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

std::vector<std::uint8_t> readPagePng(const std::string& path) {
    IndexedImage image = readIndexedPng(path);
    // A failed read has width and height 0, so it ends here as well.
    if (image.width != platform::pageWidth || image.height != platform::pageHeight) return {};
    return image.pixels;
}

}  // namespace shared
