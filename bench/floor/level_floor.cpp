// The least a level tool's process can do: read the level file and, to
// render, write the page's PNG with libpng from pixels made beforehand.
//   level_floor read LEVEL.dat
//   level_floor render LEVEL.dat PAGE.raw OUT.png
// PAGE.raw holds the 16 colours (RGB) and then 640 x 480 colour indices.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int width = 640, height = 480;

bool readAll(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    return std::fclose(f) == 0;
}

bool writePng(const char* path, const std::vector<unsigned char>& page) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {page[i * 3], page[i * 3 + 1], page[i * 3 + 2]};
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &page[48 + static_cast<std::size_t>(y * width)]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<unsigned char> level, page;
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return readAll(argv[2], level) ? 0 : 1;
    if (argc != 5 || std::strcmp(argv[1], "render") != 0) return 2;
    if (!readAll(argv[2], level) || !readAll(argv[3], page) || page.size() != 48 + width * height) return 1;
    return writePng(argv[4], page) ? 0 : 1;
}
