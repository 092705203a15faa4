// VclFixture.h: the class library's tests: a fresh desktop and Application per
// test (ClassLibraryTest), and small icon files to load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/sim/Desktop.h"
#include "platform/vcl/Vcl.h"
#include "tests/support/ClassLibraryTest.h"

using VclTest = ClassLibraryTest;

// The bytes of a small .ico file: one 16x16 image in DIB form.
inline std::vector<std::uint8_t> MakeIco(std::uint8_t side = 16, std::uint8_t fill = 0) {
    std::vector<std::uint8_t> bytes = {0, 0, 1, 0, 1, 0};
    const std::uint32_t imageSize = 40 + 64;
    const std::uint32_t offset = 6 + 16;
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    bytes.insert(bytes.end(), {side, side, 16, 0, 1, 0, 4, 0});
    le32(imageSize);
    le32(offset);
    le32(40);
    bytes.resize(offset + imageSize, fill);
    return bytes;
}

// An .ico file with one 32-bit image of each size given, in that order.
inline std::vector<std::uint8_t> IcoOfSizes(std::initializer_list<int> sizes) {
    std::vector<std::uint8_t> bytes = {0, 0, 1, 0, static_cast<std::uint8_t>(sizes.size()), 0};
    auto le32 = [](std::vector<std::uint8_t>& to, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) to[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::size_t offset = 6 + 16 * sizes.size();
    std::vector<std::uint8_t> images;
    for (int side : sizes) {
        const std::size_t imageSize = 40 + static_cast<std::size_t>(side * side * 4);
        std::vector<std::uint8_t> entry = {static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(side), 0, 0,
                                           1, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        le32(entry, 8, static_cast<std::uint32_t>(imageSize));
        le32(entry, 12, static_cast<std::uint32_t>(offset + images.size()));
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        std::vector<std::uint8_t> image(imageSize);
        le32(image, 0, 40);
        images.insert(images.end(), image.begin(), image.end());
    }
    bytes.insert(bytes.end(), images.begin(), images.end());
    return bytes;
}
