#pragma once
// The pictures a bare program presents, as xprobe took them from the
// editor's window: colour indices at the frame's own size, the 16 colours and
// the whole-number scale they are shown at.
//
//   int32 width, height, scale, count; uint32 colour[16] (0xRRGGBB);
//   count frames of width * height indices
#include <cstdint>
#include <cstdio>
#include <vector>

struct FrameFile {
    std::int32_t width = 0, height = 0, scale = 0, count = 0;
    std::uint32_t colour[16] = {};
    std::vector<std::uint8_t> frames;  // count of them, one after another
    const std::uint8_t* frame(int i) const { return frames.data() + static_cast<std::size_t>(i) * width * height; }
};

inline bool readFrameFile(const char* path, FrameFile& f) {
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    bool ok = std::fread(&f.width, 4, 4, in) == 4 && std::fread(f.colour, 4, 16, in) == 16 && f.width > 0 &&
              f.height > 0 && f.scale > 0 && f.count > 0;
    if (ok) {
        f.frames.resize(static_cast<std::size_t>(f.width) * f.height * f.count);
        ok = std::fread(f.frames.data(), 1, f.frames.size(), in) == f.frames.size();
    }
    std::fclose(in);
    return ok;
}

inline bool writeFrameFile(const char* path, const FrameFile& f) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    bool ok = std::fwrite(&f.width, 4, 4, out) == 4 && std::fwrite(f.colour, 4, 16, out) == 16 &&
              std::fwrite(f.frames.data(), 1, f.frames.size(), out) == f.frames.size();
    return std::fclose(out) == 0 && ok;
}
