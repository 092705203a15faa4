/*
 * Checks the two pictures of words at 100 %. Tests run for both compare sizes, look for white
 * edges and hold each picture against the balloon it is shown on; separate tests then look at the
 * line colours of one and the greys and centring of the other. Whatever is not exactly kWhite
 * counts as ink.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "BmpView.h"
#include "resources/Resources.h"

using namespace restest;

namespace {

constexpr std::uint32_t kWhite = Rgb(255, 255, 255);

// Colours are 0x00BBGGRR, so red is the low byte. In the two functions below the shift binds
// before the mask.
int Red(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }

struct TextPictureCase {
  std::string name;
  std::function<std::span<const std::uint8_t>()> bytes;
  int width, height;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const TextPictureCase& c, std::ostream* os) { *os << c.name; }

class TextPicture : public ::testing::TestWithParam<TextPictureCase> {};

// Both pictures are shown at (10, 10) on the balloon's white interior, so they
// must fit it and their white must be the balloon's white.
TEST_P(TextPicture, IsWhiteBackedAndFitsTheBalloonInterior) {
  const auto& c = GetParam();
  auto bmp = Bmp::Parse(c.bytes());
  ASSERT_TRUE(bmp) << "not a readable BMP file";
  EXPECT_EQ(bmp->Width(), c.width);
  EXPECT_EQ(bmp->Height(), c.height);
  EXPECT_EQ(bmp->Pixel(0, 0), kWhite);

  auto balloon = Bmp::Parse(res::BalloonBmp());
  ASSERT_TRUE(balloon);
  // For the 180 by 51 picture this covers balloon columns 10 to 189 and rows 10 to 60. The first
  // pixel that is not white ends the test.
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x)
      ASSERT_EQ(balloon->Pixel(10 + x, 10 + y), kWhite) << "balloon under (" << x << ", " << y << ")";
}

TEST_P(TextPicture, TextKeepsClearOfTheEdges) {
  const auto& c = GetParam();
  auto bmp = Bmp::Parse(c.bytes());
  ASSERT_TRUE(bmp);
  for (int x = 0; x < bmp->Width(); ++x) {
    EXPECT_EQ(bmp->Pixel(x, 0), kWhite);
    EXPECT_EQ(bmp->Pixel(x, bmp->Height() - 1), kWhite);
  }
  for (int y = 0; y < bmp->Height(); ++y) {
    EXPECT_EQ(bmp->Pixel(0, y), kWhite);
    EXPECT_EQ(bmp->Pixel(bmp->Width() - 1, y), kWhite);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, TextPicture,
    ::testing::Values(TextPictureCase{"About", res::AboutBmp, 180, 51},
                      TextPictureCase{"Assent", res::AssentBmp, 101, 31}),
    [](const auto& info) { return info.param.name; });

// Bands of rows that hold ink, top to bottom.
std::vector<std::pair<int, int>> InkBands(const Bmp& bmp) {
  std::vector<std::pair<int, int>> bands;
  bool inBand = false;
  for (int y = 0; y < bmp.Height(); ++y) {
    bool ink = false;
    for (int x = 0; x < bmp.Width(); ++x) ink = ink || bmp.Pixel(x, y) != kWhite;
    // A band must be opened before the next line extends it, since back() on an empty vector is
    // undefined. Ink in rows 3, 4 and 6 gives {3, 4} and {6, 6}: a single white row is enough to
    // split bands.
    if (ink && !inBand) bands.push_back({y, y});
    if (ink) bands.back().second = y;
    inBand = ink;
  }
  return bands;
}

TEST(AboutPicture, HasThreeLinesPurpleThenBlue) {
  auto bmp = Bmp::Parse(res::AboutBmp());
  ASSERT_TRUE(bmp);
  const auto bands = InkBands(*bmp);
  // Fatal, because bands[0] to bands[2] are indexed below.
  ASSERT_EQ(bands.size(), 3u);
  // Purple: red and blue both well above green; blue: blue well above red.
  auto lineColours = [&](std::pair<int, int> band) {
    std::set<std::uint32_t> colours;
    for (int y = band.first; y <= band.second; ++y)
      for (int x = 0; x < bmp->Width(); ++x)
        if (bmp->Pixel(x, y) != kWhite) colours.insert(bmp->Pixel(x, y));
    return colours;
  };
  // Each ink colour in the line has to pass, shades at the letters' edges included: with green at
  // 80, red and blue must both be above 120.
  for (std::uint32_t c : lineColours(bands[0])) {
    EXPECT_GT(Red(c), Green(c) + 40);
    EXPECT_GT(Blue(c), Green(c) + 40);
  }
  for (std::size_t i = 1; i < 3; ++i)
    for (std::uint32_t c : lineColours(bands[i])) EXPECT_GT(Blue(c), Red(c) + 80) << "line " << i + 1;
}

TEST(AssentPicture, IsBlackTextWithGreyEdgesCentred) {
  auto bmp = Bmp::Parse(res::AssentBmp());
  ASSERT_TRUE(bmp);
  std::set<int> greys;
  // The limits start inside out, so the first ink pixel sets all four.
  int left = bmp->Width(), right = -1, top = bmp->Height(), bottom = -1;
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x) {
      const std::uint32_t c = bmp->Pixel(x, y);
      ASSERT_TRUE(Red(c) == Green(c) && Green(c) == Blue(c)) << "not grey at (" << x << ", " << y << ")";
      // The three channels were just found equal, so red alone stands for the shade.
      greys.insert(Red(c));
      if (c != kWhite) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  EXPECT_TRUE(greys.count(0)) << "no solid black";
  EXPECT_GE(greys.size(), 4u) << "white, black and at least two shades between";
  // Compares the two side margins: in a picture 101 wide, ink from 8 to 91 leaves 8 and 100 - 91 =
  // 9, a difference of 1, which passes.
  EXPECT_LE(std::abs(left - (bmp->Width() - 1 - right)), 2) << "not centred across";
  EXPECT_LE(std::abs(top - (bmp->Height() - 1 - bottom)), 2) << "not centred down";
}

}  // namespace
