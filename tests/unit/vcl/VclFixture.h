// VclFixture.h: a fresh simulated desktop and a fresh Application per test;
// at the end every handle of the program must be gone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/sim/Desktop.h"
#include "platform/vcl/Vcl.h"

namespace sim {
inline void PrintTo(const HandleCounts& c, std::ostream* os) {
    *os << "{windows " << c.windows << ", regions " << c.regions << ", windowRegions " << c.windowRegions
        << ", bitmaps " << c.bitmaps << ", dcs " << c.dcs << ", icons " << c.icons << ", menus " << c.menus
        << ", timers " << c.timers << "}";
}
}  // namespace sim

class VclTest : public ::testing::Test {
protected:
    void SetUp() override {
        vcl::ResetApplication();
        desktop.SetTime(1000);
    }
    void TearDown() override {
        vcl::ResetApplication();
        EXPECT_EQ(desktop.Live(), sim::HandleCounts{}) << "the program left handles behind";
    }

    // The texts of the error boxes shown so far.
    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> out;
        for (const auto& box : desktop.MessageBoxes()) out.push_back(box.textUtf8);
        return out;
    }

    sim::Desktop desktop;
};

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
