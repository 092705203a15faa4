// BmpReader.h: reads the BMP files the program embeds into top-down colours:
// 24-bit uncompressed, and 16 colours from a palette, uncompressed or RLE4.
// Internal to the class library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace vcl::detail {

struct BmpImage {
    int width = 0;
    int height = 0;
    std::vector<plat::Color> pixels;  // top-down rows
};

// nullopt for anything but a well-formed file of those kinds: headers, palette
// and pixel data wholly inside the bytes, every index inside the palette, every
// run inside its row. Never reads outside [data, data + size).
std::optional<BmpImage> ReadBmp(const std::uint8_t* data, std::size_t size);

}  // namespace vcl::detail
