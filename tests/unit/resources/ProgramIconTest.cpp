/*
 * Reads the program icon's header, directory entry and DIB at fixed offsets, first for size and
 * format, then for the shape its mask leaves visible. Each test fetches the icon itself and checks
 * its length before reading.
 */
#include <gtest/gtest.h>

#include "BmpView.h"
#include "resources/Resources.h"

using namespace restest;

namespace {

// One image: ICONDIR (6 bytes), one ICONDIRENTRY (16), then the DIB with its
// height doubled for the AND mask.
TEST(ProgramIcon, IsOneThirtyTwoPixelSixteenColourImage) {
  const auto ico = res::ProgramIco();
  ASSERT_GE(ico.size(), 22u);
  EXPECT_EQ(Le(ico, 0, 2), 0u);
  EXPECT_EQ(Le(ico, 2, 2), 1u) << "not an icon";
  ASSERT_EQ(Le(ico, 4, 2), 1u);
  EXPECT_EQ(ico[6], 32);
  EXPECT_EQ(ico[7], 32);
  EXPECT_EQ(ico[8], 16);
  EXPECT_EQ(Le(ico, 12, 2), 4u);
  const std::uint32_t size = Le(ico, 14, 4), offset = Le(ico, 18, 4);
  // Widening before the addition keeps the sum of two 32-bit values from wrapping where size_t has
  // 64 bits.
  ASSERT_LE(std::size_t{offset} + size, ico.size());

  const auto dib = ico.subspan(offset, size);
  ASSERT_GE(dib.size(), 40u);
  EXPECT_EQ(Le(dib, 0, 4), 40u);
  EXPECT_EQ(Le(dib, 4, 4), 32u);
  EXPECT_EQ(Le(dib, 8, 4), 64u) << "height covers image and mask";
  EXPECT_EQ(Le(dib, 14, 2), 4u);
  EXPECT_EQ(Le(dib, 16, 4), 0u) << "compressed";
  // Header, 16 palette entries, 4-bit image, 1-bit mask (rows padded to 4 bytes).
  EXPECT_EQ(dib.size(), 40u + 16 * 4 + 32 * 16 + 32 * 4);
}

TEST(ProgramIcon, MaskShowsTheFaceAndHidesTheCorners) {
  const auto ico = res::ProgramIco();
  // The 22 bytes of header and entry plus 40 + 64 + 512 + 128 = 744 for the DIB.
  ASSERT_GE(ico.size(), 22u + 744u);
  const auto mask = ico.subspan(Le(ico, 18, 4) + 40 + 64 + 512, 128);
  auto transparent = [&](int x, int y) {  // rows bottom-up
    // Each mask row takes 4 bytes: (16, 20) is byte (31 - 20) * 4 + 2 = 46, bit 0x80.
    return (mask[static_cast<std::size_t>((31 - y) * 4 + x / 8)] & (0x80 >> (x % 8))) != 0;
  };
  EXPECT_TRUE(transparent(0, 0));
  EXPECT_FALSE(transparent(16, 20)) << "the face's middle shows";
  int opaque = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) opaque += transparent(x, y) ? 0 : 1;
  EXPECT_GT(opaque, 32 * 32 / 2);
}

}  // namespace
