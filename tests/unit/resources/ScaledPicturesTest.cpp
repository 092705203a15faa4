// The pictures of every display scale: which scale a DPI takes, each scale's
// sizes, colours and figure, and how its pictures fit one another.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BmpView.h"
#include "resources/Resources.h"

using namespace restest;

namespace {

using res::Picture;

TEST(ScaleForDpi, TakesTheDrawingOfTheScaleAtOrBelow) {
    const struct {
        int dpi, scale;
    } cases[] = {{0, 100},   {72, 100},  {95, 100},  {96, 100},  {119, 100}, {120, 125}, {143, 125},
                 {144, 150}, {167, 150}, {168, 175}, {191, 175}, {192, 200}, {215, 200}, {216, 225},
                 {239, 225}, {240, 250}, {287, 250}, {288, 300}, {384, 300}, {-5, 100}};
    for (const auto& c : cases) EXPECT_EQ(res::ScaleForDpi(c.dpi), c.scale) << "dpi " << c.dpi;
}

TEST(PictureBmp, ServesTheHundredPercentPicturesThemselvesAndNothingForAnUndrawnScale) {
    EXPECT_EQ(res::PictureBmp(Picture::Mascot, 100).data(), res::MascotBmp().data());
    EXPECT_EQ(res::PictureBmp(Picture::Balloon, 100).data(), res::BalloonBmp().data());
    EXPECT_EQ(res::PictureBmp(Picture::About, 100).data(), res::AboutBmp().data());
    EXPECT_EQ(res::PictureBmp(Picture::Assent, 100).data(), res::AssentBmp().data());
    for (int scale : {0, 99, 101, 120, 400}) EXPECT_TRUE(res::PictureBmp(Picture::Mascot, scale).empty()) << scale;
}

// FNV-1a over each pixel's 0x00BBGGRR, four bytes from the low one, rows from the top.
std::uint64_t PixelHash(const Bmp& bmp) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                hash ^= (bmp.Pixel(x, y) >> shift) & 0xFF;
                hash *= 0x100000001b3u;
            }
    return hash;
}

// The 100 % pictures were 24-bit files before they were stored in 16 colours;
// the hashes are those of the 24-bit files' pixels, so not one pixel changed.
TEST(HundredPercentPictures, DecodeToThePixelsOfTheTwentyFourBitFilesTheyReplaced) {
    const struct {
        Picture picture;
        std::uint64_t hash;
    } cases[] = {{Picture::Mascot, 0xca07f4b4f0118a76u},
                 {Picture::Balloon, 0xa563960c8f6ea719u},
                 {Picture::About, 0x85417bce81b87f0cu},
                 {Picture::Assent, 0xabd1a8a05059829cu}};
    for (const auto& c : cases) {
        auto bmp = Bmp::Parse(res::PictureBmp(c.picture, 100));
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->BitsPerPixel(), 4);
        EXPECT_EQ(PixelHash(*bmp), c.hash) << static_cast<int>(c.picture);
    }
}

// Width and height of each picture at each scale: the 100 % size times dpi / 96,
// rounded as MulDiv rounds (a half goes up).
struct Sizes {
    int mascot[2], balloon[2], about[2], assent[2];
};
const std::map<int, Sizes> kSizes = {
    {100, {{99, 128}, {277, 71}, {180, 51}, {101, 31}}},
    {125, {{124, 160}, {346, 89}, {225, 64}, {126, 39}}},
    {150, {{149, 192}, {416, 107}, {270, 77}, {152, 47}}},
    {175, {{173, 224}, {485, 124}, {315, 89}, {177, 54}}},
    {200, {{198, 256}, {554, 142}, {360, 102}, {202, 62}}},
    {225, {{223, 288}, {623, 160}, {405, 115}, {227, 70}}},
    {250, {{248, 320}, {693, 178}, {450, 128}, {253, 78}}},
    {300, {{297, 384}, {831, 213}, {540, 153}, {303, 93}}},
};

const Picture kPictures[] = {Picture::Mascot, Picture::Balloon, Picture::About, Picture::Assent};
const char* Name(Picture p) {
    static const char* const names[] = {"mascot", "balloon", "about", "assent"};
    return names[static_cast<int>(p)];
}

Bmp Load(Picture picture, int scale) {
    auto bmp = Bmp::Parse(res::PictureBmp(picture, scale));
    if (!bmp) ADD_FAILURE() << Name(picture) << " at " << scale << " % is not a readable BMP file";
    return bmp.value_or(Bmp{});
}

std::set<std::uint32_t> Colours(const Bmp& bmp) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) colours.insert(bmp.Pixel(x, y));
    return colours;
}

int Scaled(int v, int scale) { return (v * scale * 2 + 100) / 200; }  // MulDiv(v, 96 * scale / 100, 96)

class EveryScale : public ::testing::TestWithParam<int> {
protected:
    int scale() const { return GetParam(); }
};

TEST_P(EveryScale, EachPictureHasItsSizeInSixteenColoursOfTheHundredPercentPicture) {
    const Sizes& sizes = kSizes.at(scale());
    const int* expected[] = {sizes.mascot, sizes.balloon, sizes.about, sizes.assent};
    for (Picture p : kPictures) {
        SCOPED_TRACE(Name(p));
        const Bmp bmp = Load(p, scale());
        const Bmp base = Load(p, 100);
        EXPECT_EQ(bmp.Width(), expected[static_cast<int>(p)][0]);
        EXPECT_EQ(bmp.Height(), expected[static_cast<int>(p)][1]);
        EXPECT_EQ(bmp.BitsPerPixel(), 4);
        EXPECT_LE(bmp.Palette().size(), 16u);
        // Hard edges: no colour that the 100 % drawing does not have, so no blend
        // of two and no smoothing; the background is the same one.
        const auto colours = Colours(bmp), allowed = Colours(base);
        for (std::uint32_t c : colours) EXPECT_TRUE(allowed.count(c)) << "colour " << std::hex << c;
        EXPECT_EQ(bmp.Pixel(0, 0), base.Pixel(0, 0));
    }
}

// The extent of the rows holding anything but the background.
std::pair<int, int> FigureRows(const Bmp& bmp) {
    int first = -1, last = -1;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Pixel(x, y) != bmp.Pixel(0, 0)) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

TEST_P(EveryScale, TheMascotIsAsTallAsTheScaleMakesItAndStandsOnTheBottomRow) {
    const Bmp bmp = Load(Picture::Mascot, scale());
    const double k = scale() / 100.0;
    EXPECT_LE(std::abs(bmp.Height() - 128 * k), 1.0);
    const auto [top, bottom] = FigureRows(bmp);
    const auto [top100, bottom100] = FigureRows(Load(Picture::Mascot, 100));
    EXPECT_EQ(bottom, bmp.Height() - 1);
    EXPECT_LE(std::abs((bottom - top + 1) - (bottom100 - top100 + 1) * k), 1.0) << "figure rows " << top << ".." << bottom;
    for (int x = 0; x < bmp.Width(); ++x) EXPECT_EQ(bmp.Pixel(x, 0), bmp.Pixel(0, 0)) << "top row, column " << x;
    for (int y = 0; y < bmp.Height(); ++y) EXPECT_EQ(bmp.Pixel(0, y), bmp.Pixel(0, 0)) << "left column, row " << y;
}

// Pixels of `inside` reachable from `start` through `inside` (8 neighbours when
// diagonal, else 4).
int Reach(const Bmp& bmp, const std::function<bool(int, int)>& inside, std::vector<std::pair<int, int>> starts,
          bool diagonal) {
    const int w = bmp.Width(), h = bmp.Height();
    std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
    int reached = 0;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || !inside(x, y) || seen[static_cast<std::size_t>(y * w + x)]) return;
        seen[static_cast<std::size_t>(y * w + x)] = 1;
        starts.push_back({x, y});
    };
    std::vector<std::pair<int, int>> stack;
    stack.swap(starts);
    for (auto [x, y] : stack) visit(x, y);
    while (!starts.empty()) {
        const auto [x, y] = starts.back();
        starts.pop_back();
        ++reached;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && (diagonal || !(dx && dy))) visit(x + dx, y + dy);
    }
    return reached;
}

int Count(const Bmp& bmp, const std::function<bool(int, int)>& inside) {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) n += inside(x, y) ? 1 : 0;
    return n;
}

TEST_P(EveryScale, TheMascotIsOnePieceAndTheBalloonHasNoHole) {
    const Bmp mascot = Load(Picture::Mascot, scale());
    const auto figure = [&](int x, int y) { return mascot.Pixel(x, y) != mascot.Pixel(0, 0); };
    const auto [top, bottom] = FigureRows(mascot);
    std::vector<std::pair<int, int>> start;
    for (int x = 0; x < mascot.Width(); ++x)
        if (figure(x, bottom)) start.push_back({x, bottom});
    EXPECT_EQ(Reach(mascot, figure, start, true), Count(mascot, figure)) << "a stray piece of the figure";

    // Background enclosed by the balloon would be cut out of its window.
    const Bmp balloon = Load(Picture::Balloon, scale());
    const auto clear = [&](int x, int y) { return balloon.Pixel(x, y) == balloon.Pixel(0, 0); };
    std::vector<std::pair<int, int>> border;
    for (int x = 0; x < balloon.Width(); ++x) border.insert(border.end(), {{x, 0}, {x, balloon.Height() - 1}});
    for (int y = 0; y < balloon.Height(); ++y) border.insert(border.end(), {{0, y}, {balloon.Width() - 1, y}});
    EXPECT_EQ(Reach(balloon, clear, border, false), Count(balloon, clear)) << "background enclosed by the balloon";
    // The tail's point reaches the right edge, where the balloon's window ends.
    bool tip = false;
    for (int y = 0; y < balloon.Height(); ++y) tip = tip || !clear(balloon.Width() - 1, y);
    EXPECT_TRUE(tip);
}

// The about and assent pictures are shown at (10, 10) of the balloon at 100 %,
// and at that offset scaled at every other scale: there the balloon is white all
// under them, and their own border is white.
TEST_P(EveryScale, TheWordsFitTheBalloonsWhiteInterior) {
    const Bmp balloon = Load(Picture::Balloon, scale());
    const std::uint32_t white = Rgb(255, 255, 255);
    const int at = Scaled(10, scale());
    for (Picture p : {Picture::About, Picture::Assent}) {
        SCOPED_TRACE(Name(p));
        const Bmp words = Load(p, scale());
        int wrong = 0;
        for (int y = 0; y < words.Height(); ++y)
            for (int x = 0; x < words.Width(); ++x) {
                wrong += balloon.Pixel(at + x, at + y) != white;
                const bool border = x == 0 || y == 0 || x == words.Width() - 1 || y == words.Height() - 1;
                if (border) {
                    EXPECT_EQ(words.Pixel(x, y), white) << "(" << x << ", " << y << ")";
                }
            }
        EXPECT_EQ(wrong, 0) << "pixels over the balloon's outline or beyond";
    }
}

INSTANTIATE_TEST_SUITE_P(Drawn, EveryScale, ::testing::ValuesIn(res::kScales),
                         [](const auto& info) { return std::to_string(info.param) + "percent"; });

}  // namespace
