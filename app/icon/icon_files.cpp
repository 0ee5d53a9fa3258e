/*
 * Turns the fixed 16 by 16 picture behind pixelAt into icon theme files, PNGs at several sizes and
 * one SVG. writeIconTheme collects the pixels once, hands the same buffer to the PNG writer with a
 * different scale for each size, then writes the text from svgText. It stops at the first file
 * that fails and returns its path, so files written before that stay on disk.
 */
#include "app/icon/icon_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/icon/icon_picture.h"
#include "app/shared/page_image.h"
#include "platform/page.h"

namespace icon {

namespace {

std::string hexColour(std::uint8_t c) {
    // "#RRGGBB" and its terminator fill the 8 bytes exactly. svgText skips clear pixels before
    // calling, since 16 is no palette colour.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(platform::palette[c]));
    return text;
}

std::vector<std::uint8_t> picture() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pixels.push_back(pixelAt(x, y));
    return pixels;
}

}  // namespace

std::string svgText() {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 " +
                      std::to_string(side) + " " + std::to_string(side) + "\" shape-rendering=\"crispEdges\">\n";
    // A run of like pixels in a row is one rectangle.
    for (int y = 0; y < side; ++y) {
        // The header has no step because x jumps to the end of each run: row 0 gives a clear
        // pixel, one rectangle at x 1 of width 14, and a clear pixel at 15.
        for (int x = 0; x < side;) {
            const std::uint8_t c = pixelAt(x, y);
            int end = x + 1;
            while (end < side && pixelAt(end, y) == c) ++end;
            if (c != clear)
                svg += "  <rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                       std::to_string(end - x) + "\" height=\"1\" fill=\"" + hexColour(c) + "\"/>\n";
            x = end;
        }
    }
    return svg + "</svg>\n";
}

std::string writeIconTheme(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    const std::vector<std::uint8_t> pixels = picture();
    std::error_code ec;
    for (int size : pngSizes) {
        const std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        // ec is not read: if the folder is missing, opening the file in it fails and reports the
        // path. Passing ec keeps a failure from throwing.
        fs::create_directories(folder, ec);
        const std::string path = folder + "/" + name + ".png";
        // The division is exact because pngSizes holds multiples of side; 48 gives scale 3. A
        // scale above shared::maxScale is refused and so reported as a failed path.
        if (!shared::writeIndexedPng(path, pixels.data(), side, side, size / side)) return path;
    }
    const std::string folder = dir + "/scalable/apps";
    fs::create_directories(folder, ec);
    const std::string path = folder + "/" + name + ".svg";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << svgText();
    // Closing before the test flushes the buffer, so a late write error also shows in the stream's
    // state.
    out.close();
    return out ? "" : path;
}

}  // namespace icon
