// DesktopTest.h: the base of every test that runs code of ours on the simulated
// desktop. Each test gets a fresh desktop whose clock reads kStart; at its end the
// program must hold no handle and must not have deleted a region it handed to a
// window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/Desktop.h"
#include "tests/support/Printers.h"

class DesktopTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 1000;

    void SetUp() override { desktop.SetTime(kStart); }
    void TearDown() override { ExpectNothingLeft(); }

    void ExpectNothingLeft() const {
        std::string left;
        for (plat::Hwnd h : desktop.OurWindows()) left += " " + desktop.ClassName(h);
        EXPECT_EQ(desktop.Live(), sim::HandleCounts{}) << "the program left handles behind:" << left;
        EXPECT_EQ(desktop.RefusedRegionDeletes(), 0) << "the program deleted a region a window owns";
    }

    // The texts of the error boxes shown so far.
    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> out;
        for (const auto& box : desktop.MessageBoxes()) out.push_back(box.textUtf8);
        return out;
    }

    sim::Desktop desktop;
};
