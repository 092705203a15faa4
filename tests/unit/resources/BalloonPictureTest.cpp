/*
 * Checks that the balloon picture can serve as a window shape, with its background colour cut
 * away. SetUp decodes the file's bytes into bmp_, and the tests then read that copy without
 * changing it. Most look at pixels: the colours used, the closed outline, the white interior and
 * the tail. The last two pass the picture to RegionRuns, which works out the runs a shaped control
 * would build, with pixel (0, 0) as the clear colour.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BmpView.h"
#include "resources/Resources.h"

using namespace restest;

namespace {

// Packed as Bmp::Pixel returns them, red in the lowest byte: Rgb(77, 255, 255) is 0x00FFFF4D.
constexpr std::uint32_t kCyan = Rgb(77, 255, 255);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
// Last column of the balloon's box; the columns beyond it, 232 to 276, belong to the tail alone.
constexpr int kBoxRight = 231;
constexpr int kTip = 276;

class BalloonPicture : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. The size is fixed because the tests use
  // literal coordinates.
  void SetUp() override {
    auto parsed = Bmp::Parse(res::BalloonBmp());
    ASSERT_TRUE(parsed) << "not a readable BMP file";
    bmp_ = *parsed;
    ASSERT_EQ(bmp_.Width(), 277);
    ASSERT_EQ(bmp_.Height(), 71);
  }
  // Beyond the picture Pixel yields kOutside, which is not cyan and so counts as balloon. Check
  // the bounds first where that matters.
  bool IsBalloon(int x, int y) const { return bmp_.Pixel(x, y) != kCyan; }

  Bmp bmp_;
};

TEST_F(BalloonPicture, IsCyanWhiteAndBlackOnly) {
  EXPECT_EQ(bmp_.Pixel(0, 0), kCyan);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < bmp_.Height(); ++y)
    for (int x = 0; x < bmp_.Width(); ++x) colours.insert(bmp_.Pixel(x, y));
  EXPECT_EQ(colours, (std::set<std::uint32_t>{kCyan, kWhite, kBlack}));
}

TEST_F(BalloonPicture, CyanLiesOnlyOutsideTheBalloon) {
  // Flood the cyan from the border: any cyan left unreached would be a hole in
  // the balloon, and the region would cut it out.
  const int w = bmp_.Width(), h = bmp_.Height();
  std::vector<char> reached(static_cast<std::size_t>(w * h), 0);
  std::vector<int> stack;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && !IsBalloon(x, y)) {
        // Marked when pushed, not when popped, so a pixel enters the stack at most once.
        reached[static_cast<std::size_t>(y * w + x)] = 1;
        stack.push_back(y * w + x);
      }
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    // Only side neighbours count: cyan that touches the outside just at a corner is reported as
    // enclosed.
    const int neighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : neighbours) {
      // Undoes y * w + x: with w = 277, index 700 is column 146 of row 2. Stepping in x and y
      // keeps a move off one edge from wrapping into the next row.
      const int x = i % w + d[0], y = i / w + d[1];
      if (x < 0 || y < 0 || x >= w || y >= h || IsBalloon(x, y)) continue;
      if (!reached[static_cast<std::size_t>(y * w + x)]) {
        reached[static_cast<std::size_t>(y * w + x)] = 1;
        stack.push_back(y * w + x);
      }
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!IsBalloon(x, y)) {
        EXPECT_TRUE(reached[static_cast<std::size_t>(y * w + x)]) << "enclosed cyan at (" << x << ", " << y << ")";
      }
}

TEST_F(BalloonPicture, BlackOutlineKeepsWhiteFromCyan) {
  for (int y = 0; y < bmp_.Height(); ++y)
    for (int x = 0; x < bmp_.Width(); ++x) {
      // White on the picture's edge passes, since its missing neighbour reads as kOutside, not
      // cyan.
      if (bmp_.Pixel(x, y) != kWhite) continue;
      EXPECT_NE(bmp_.Pixel(x + 1, y), kCyan) << "(" << x << ", " << y << ")";
      EXPECT_NE(bmp_.Pixel(x - 1, y), kCyan) << "(" << x << ", " << y << ")";
      EXPECT_NE(bmp_.Pixel(x, y + 1), kCyan) << "(" << x << ", " << y << ")";
      EXPECT_NE(bmp_.Pixel(x, y - 1), kCyan) << "(" << x << ", " << y << ")";
    }
}

TEST_F(BalloonPicture, OutlineRunsAlongTheTopRowAndLeftColumn) {
  // Columns 20 to 211; the ends are left out because the corners need not be black there.
  for (int x = 20; x <= kBoxRight - 20; ++x) EXPECT_EQ(bmp_.Pixel(x, 0), kBlack) << "column " << x;
  for (int y = 20; y <= 50; ++y) EXPECT_EQ(bmp_.Pixel(0, y), kBlack) << "row " << y;
}

TEST_F(BalloonPicture, WhiteInteriorHoldsBothPicturesAtTenTen) {
  struct Area {
    int left, top, right, bottom;
  };
  // Both ends are inclusive, so the areas are 218 by 51 and 180 by 59 pixels. Neither contains the
  // other, so both are checked.
  for (const Area& a : {Area{10, 10, 227, 60}, Area{10, 10, 189, 68}}) {
    for (int y = a.top; y <= a.bottom; ++y)
      for (int x = a.left; x <= a.right; ++x)
        EXPECT_EQ(bmp_.Pixel(x, y), kWhite) << "(" << x << ", " << y << ")";
  }
}

TEST_F(BalloonPicture, OnlyTheTailReachesPastTheBox) {
  for (int y = 0; y < bmp_.Height(); ++y)
    for (int x = kBoxRight + 1; x < bmp_.Width(); ++x)
      if (IsBalloon(x, y)) {
        EXPECT_GE(y, 44) << "(" << x << ", " << y << ")";
        EXPECT_LE(y, 61) << "(" << x << ", " << y << ")";
      }
}

TEST_F(BalloonPicture, TailEndsInATwoPixelPointAtTheRightEdge) {
  std::vector<int> rows;
  for (int y = 0; y < bmp_.Height(); ++y)
    if (IsBalloon(kTip, y)) rows.push_back(y);
  EXPECT_EQ(rows, (std::vector<int>{57, 58}));
}

TEST_F(BalloonPicture, RegionIsOneRunARowButTwoInRowFiftyEight) {
  const auto runs = RegionRuns(bmp_, bmp_.Pixel(0, 0), bmp_.Width(), bmp_.Height());
  // Rows 1 to 70 give one run each, and row 58 gives one more.
  EXPECT_EQ(runs.size(), 71u);
  const auto perRow = RunsPerRow(runs, bmp_.Height());
  EXPECT_EQ(perRow[0], 0) << "row 0 is never part of the region";
  for (int y = 1; y < bmp_.Height(); ++y)
    EXPECT_EQ(perRow[static_cast<std::size_t>(y)], y == 58 ? 2 : 1) << "row " << y;
}

TEST_F(BalloonPicture, RegionKeepsTheTipApartInRowFiftyEight) {
  const auto runs = RegionRuns(bmp_, bmp_.Pixel(0, 0), bmp_.Width(), bmp_.Height());
  int tipRuns = 0;
  for (const Span& run : runs)
    if (run.end == bmp_.Width()) {
      ++tipRuns;
      EXPECT_TRUE(run.row == 57 || run.row == 58) << "row " << run.row;
    }
  EXPECT_EQ(tipRuns, 2);
  // Row 58: the body's run stops short; the second run is the tip alone.
  std::vector<Span> row58;
  for (const Span& run : runs)
    if (run.row == 58) row58.push_back(run);
  ASSERT_EQ(row58.size(), 2u);
  // The body's run ends by column 270 at the latest, well short of the tip at 276.
  EXPECT_LE(row58[0].end, kBoxRight + 40);
  EXPECT_EQ(row58[1].end, bmp_.Width());
}

}  // namespace
