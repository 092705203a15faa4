// VclFixture.h: the class library's tests: a fresh desktop and Application per
// test (ClassLibraryTest), and a small icon file to load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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
