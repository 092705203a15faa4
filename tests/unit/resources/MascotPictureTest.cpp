/*
 * Checks the 100 % mascot picture: its size, its background, its colours, that the figure hangs
 * together, and how many runs each row of its region has. SetUp parses the picture anew for each
 * test, and a pixel belongs to the figure when it differs at all from kBackground.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "BmpView.h"
#include "resources/Resources.h"

using namespace restest;

namespace {

constexpr std::uint32_t kBackground = Rgb(51, 255, 128);
constexpr int kWindowWidth = 120;  // the mascot window is wider than its picture

class MascotPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto parsed = Bmp::Parse(res::MascotBmp());
    // A fatal failure in SetUp keeps the test body from running, so the tests use bmp_ without
    // checking it.
    ASSERT_TRUE(parsed) << "not a readable BMP file";
    bmp_ = *parsed;
  }
  bool IsFigure(int x, int y) const { return bmp_.Pixel(x, y) != kBackground; }

  Bmp bmp_;
};

TEST_F(MascotPicture, IsNinetyNineByOneHundredTwentyEightOnItsBackground) {
  EXPECT_EQ(bmp_.Width(), 99);
  EXPECT_EQ(bmp_.Height(), 128);
  EXPECT_EQ(bmp_.Pixel(0, 0), kBackground);
}

TEST_F(MascotPicture, FigureKeepsOffTheTopRowAndLeftColumn) {
  for (int x = 0; x < bmp_.Width(); ++x) EXPECT_FALSE(IsFigure(x, 0)) << "column " << x;
  for (int y = 0; y < bmp_.Height(); ++y) EXPECT_FALSE(IsFigure(0, y)) << "row " << y;
}

TEST_F(MascotPicture, HasNoColourCloseToTheBackground) {
  // Only the exact background is cut away; a blended edge pixel would stay as a
  // greenish fringe around the figure.
  std::set<std::uint32_t> palette;
  for (int y = 0; y < bmp_.Height(); ++y) {
    for (int x = 0; x < bmp_.Width(); ++x) {
      const std::uint32_t c = bmp_.Pixel(x, y);
      palette.insert(c);
      if (c == kBackground) continue;
      // Sum of the three channel differences: against (51, 255, 128), a pixel of (80, 230, 140)
      // gives 29 + 25 + 12 = 66 and fails.
      int distance = 0;
      for (int shift = 0; shift < 24; shift += 8)
        distance += std::abs(static_cast<int>((c >> shift) & 0xFF) -
                             static_cast<int>((kBackground >> shift) & 0xFF));
      EXPECT_GT(distance, 96) << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_LE(palette.size(), 16u) << "the icon's 16 colours should be able to echo the figure";
}

TEST_F(MascotPicture, FigureIsOnePieceWithoutStrayPixels) {
  const int w = bmp_.Width(), h = bmp_.Height();
  std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
  int total = 0, start = -1;
  for (int i = 0; i < w * h; ++i) {
    if (IsFigure(i % w, i / w)) {
      ++total;
      // Remembers the first figure pixel in row order as the seed of the fill below.
      if (start < 0) start = i;
    }
  }
  ASSERT_GE(start, 0) << "no figure at all";
  std::vector<int> stack{start};
  seen[static_cast<std::size_t>(start)] = 1;
  int reached = 0;
  // Flood fill over eight neighbours, so pieces touching only at a corner count as joined. Pixels
  // are marked when pushed, not when popped, so each one is stacked and counted once.
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    ++reached;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = i % w + dx, y = i / w + dy;
        if (x < 0 || y < 0 || x >= w || y >= h || !IsFigure(x, y)) continue;
        if (!seen[static_cast<std::size_t>(y * w + x)]) {
          seen[static_cast<std::size_t>(y * w + x)] = 1;
          stack.push_back(y * w + x);
        }
      }
    }
  }
  EXPECT_EQ(reached, total);
}

TEST_F(MascotPicture, RegionHasOneToFourRunsInEveryRow) {
  const auto runs = RegionRuns(bmp_, kBackground, kWindowWidth, bmp_.Height());
  const auto perRow = RunsPerRow(runs, bmp_.Height());
  // Row 0 is left out because another test requires it to hold no figure.
  for (int y = 1; y < bmp_.Height(); ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_GE(perRow[static_cast<std::size_t>(y)], 1);
    EXPECT_LE(perRow[static_cast<std::size_t>(y)], 4);
  }
}

}  // namespace
