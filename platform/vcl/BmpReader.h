// BmpReader.h: reads 24-bit uncompressed BMP files into top-down colours.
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

// nullopt for anything but a well-formed 24-bit BI_RGB file whose pixel rows
// lie wholly inside the data.
std::optional<BmpImage> ReadBmp24(const std::uint8_t* data, std::size_t size);

}  // namespace vcl::detail
