// IcoFile.h: the directory of a .ico file, read without the window system.
//
// A .ico file is a 6-byte header (reserved 0, type 1, count) and `count`
// entries of 16 bytes: width, height (0 meaning 256), colours, reserved,
// planes, bits per pixel, the image's size in bytes and its offset. The
// images are DIBs or PNG files. Both backends and the class library read
// directories through this one reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat::ico {

struct Entry {
    int width = 0;
    int height = 0;
    int bitCount = 0;  // from the entry, or from the image where the entry leaves it 0
    std::size_t offset = 0;
    std::size_t bytes = 0;
};

// Every entry whose image lies inside the data; empty when the data has no
// icon directory.
inline std::vector<Entry> ReadDirectory(const std::uint8_t* data, std::size_t size) {
    std::vector<Entry> entries;
    if (data == nullptr || size < 6) return entries;
    auto u16 = [data](std::size_t at) { return static_cast<unsigned>(data[at] | (data[at + 1] << 8)); };
    auto u32 = [data](std::size_t at) {
        return static_cast<std::size_t>(data[at]) | (static_cast<std::size_t>(data[at + 1]) << 8) |
               (static_cast<std::size_t>(data[at + 2]) << 16) | (static_cast<std::size_t>(data[at + 3]) << 24);
    };
    const std::size_t count = u16(4);
    if (u16(0) != 0 || u16(2) != 1 || count == 0 || 6 + 16 * count > size) return entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        Entry e;
        e.width = data[at] == 0 ? 256 : data[at];
        e.height = data[at + 1] == 0 ? 256 : data[at + 1];
        e.bitCount = static_cast<int>(u16(at + 6));
        e.bytes = u32(at + 8);
        e.offset = u32(at + 12);
        if (e.bytes < 8 || e.offset > size || e.bytes > size - e.offset) continue;
        const std::uint8_t* image = data + e.offset;
        const bool png = image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
        if (e.bitCount == 0) e.bitCount = png ? 32 : (e.bytes >= 16 ? static_cast<int>(u16(e.offset + 14)) : 0);
        entries.push_back(e);
    }
    return entries;
}

// The entry of exactly pixels x pixels with the most bits per pixel.
inline std::optional<Entry> FindExactSize(const std::vector<Entry>& entries, int pixels) {
    std::optional<Entry> best;
    for (const Entry& e : entries) {
        if (e.width != pixels || e.height != pixels) continue;
        if (!best || e.bitCount > best->bitCount) best = e;
    }
    return best;
}

// The size to take for a wanted size: the wanted one where the file has it,
// else the largest below it (a little small, but every pixel as drawn), else
// the smallest. 0 for a file without entries.
inline int ChooseSize(const std::vector<Entry>& entries, int wanted) {
    int below = 0;
    int smallest = 0;
    for (const Entry& e : entries) {
        if (e.width != e.height) continue;
        if (e.width == wanted) return wanted;
        if (e.width < wanted && e.width > below) below = e.width;
        if (smallest == 0 || e.width < smallest) smallest = e.width;
    }
    return below != 0 ? below : smallest;
}

}  // namespace plat::ico
