// The program icon and the paused one: every size the shell asks for at every
// scale, 32-bit with an alpha of hard edges, the largest a PNG.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <vector>

#include "BmpView.h"
#include "resources/Resources.h"

using namespace restest;

namespace {

// Compared as a whole vector, so an icon's directory must list its sizes in this order without
// repeats. Other tests take the first entry as 16 and the last as 256.
const std::vector<int> kSizes = {16, 20, 24, 28, 32, 36, 40, 48, 64, 256};

struct Entry {
    int size;  // 256 for the directory's 0
    // A view into the icon's own bytes; the entry owns nothing.
    std::span<const std::uint8_t> image;
};

// ICONDIR (reserved 0, type 1, count), then a 16-byte ICONDIRENTRY per image:
// width, height, colours, reserved, planes, bits, bytes, offset.
std::vector<Entry> Entries(std::span<const std::uint8_t> ico) {
    std::vector<Entry> entries;
    // The length is tested first, so the two reads after it stay within the 6-byte header.
    if (ico.size() < 6 || Le(ico, 0, 2) != 0 || Le(ico, 2, 2) != 1) {
        ADD_FAILURE() << "not an icon file";
        return entries;
    }
    const std::size_t count = Le(ico, 4, 2);
    // Ten images need 6 + 16 * 10 = 166 bytes. Once this holds, the loop can read each directory
    // entry without further checks.
    if (ico.size() < 6 + 16 * count) {
        ADD_FAILURE() << "directory cut short";
        return entries;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        // A single byte cannot hold 256, so a stored 0 stands for it.
        const int width = ico[at] ? ico[at] : 256, height = ico[at + 1] ? ico[at + 1] : 256;
        EXPECT_EQ(width, height);
        EXPECT_EQ(ico[at + 2], 0) << "a palette icon";
        EXPECT_EQ(Le(ico, at + 4, 2), 1u) << "planes";
        EXPECT_EQ(Le(ico, at + 6, 2), 32u) << "bits per pixel, size " << width;
        const std::size_t bytes = Le(ico, at + 8, 4), offset = Le(ico, at + 12, 4);
        // Comparing the offset first keeps the subtraction from wrapping, and subspan needs both
        // values in range. A bad entry is left out of the result, so the list of sizes comes up
        // short as well.
        if (offset > ico.size() || bytes > ico.size() - offset) {
            ADD_FAILURE() << "image of size " << width << " beyond the file";
            continue;
        }
        entries.push_back({width, ico.subspan(offset, bytes)});
    }
    return entries;
}

// The alpha of a 32-bit DIB entry, top row first, checked against its AND mask.
std::vector<std::uint8_t> Alpha(const Entry& e) {
    const int n = e.size;
    // One bit per pixel, each row padded to 4 bytes: 16 pixels give 47 / 32 * 4 = 4 bytes, 48
    // pixels give 79 / 32 * 4 = 8.
    const std::size_t maskStride = (static_cast<std::size_t>(n) + 31) / 32 * 4;
    const std::size_t colour = static_cast<std::size_t>(n * n) * 4;
    std::vector<std::uint8_t> alpha;
    // The length must match exactly, for 16 pixels 40 + 1024 + 64 = 1128 bytes, because the reads
    // below have no bounds checks. On a mismatch the empty result tells the caller to skip this
    // entry.
    if (e.image.size() != 40 + colour + maskStride * static_cast<std::size_t>(n)) {
        ADD_FAILURE() << "size " << n << ": image of " << e.image.size() << " bytes";
        return alpha;
    }
    EXPECT_EQ(Le(e.image, 0, 4), 40u);
    EXPECT_EQ(Le(e.image, 4, 4), static_cast<std::uint32_t>(n));
    EXPECT_EQ(Le(e.image, 8, 4), static_cast<std::uint32_t>(2 * n)) << "height covers image and mask";
    EXPECT_EQ(Le(e.image, 14, 2), 32u);
    EXPECT_EQ(Le(e.image, 16, 4), 0u) << "compressed";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Rows are stored bottom-up, so the top row, y = 0, is stored row n - 1.
            const std::size_t row = static_cast<std::size_t>(n - 1 - y);
            const std::uint8_t a = e.image[40 + (row * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)) * 4 + 3];
            // The leftmost pixel is the highest bit: x = 10 falls in byte 1 under 0x80 >> 2 =
            // 0x20. A set bit means transparent, so it must go with alpha 0.
            const bool masked = e.image[40 + colour + row * maskStride + static_cast<std::size_t>(x) / 8] & (0x80 >> (x % 8));
            EXPECT_EQ(masked, a == 0) << "size " << n << ", mask and alpha disagree at (" << x << ", " << y << ")";
            alpha.push_back(a);
        }
    return alpha;
}

// BGRA of a DIB entry's pixel, top row first.
std::uint32_t Bgra(const Entry& e, int x, int y) {
    // Skips the 40-byte header and counts rows from the bottom. The alpha lands in the top byte,
    // where callers take it with >> 24.
    return static_cast<std::uint32_t>(Le(e.image, 40 + (static_cast<std::size_t>(e.size - 1 - y) * static_cast<std::size_t>(e.size) + static_cast<std::size_t>(x)) * 4, 4));
}

// The parameter is the accessor itself, hence the double call GetParam()() in the tests.
class Icons : public ::testing::TestWithParam<std::span<const std::uint8_t> (*)()> {};

TEST_P(Icons, HoldEverySizeTheShellAsksFor) {
    std::vector<int> sizes;
    for (const Entry& e : Entries(GetParam()())) sizes.push_back(e.size);
    EXPECT_EQ(sizes, kSizes);
}

TEST_P(Icons, AreThirtyTwoBitWithHardEdgedAlphaAndTransparentCorners) {
    for (const Entry& e : Entries(GetParam()())) {
        // The 256 entry is a PNG, with no DIB header or mask for Alpha to read.
        if (e.size == 256) continue;
        SCOPED_TRACE(e.size);
        const auto alpha = Alpha(e);
        // Alpha has already recorded the failure, and indexing an empty vector below would be
        // undefined.
        if (alpha.empty()) continue;
        int opaque = 0;
        for (std::uint8_t a : alpha) {
            EXPECT_TRUE(a == 0 || a == 255) << "a soft edge";
            opaque += a == 255;
        }
        const int n = e.size;
        EXPECT_EQ(alpha[0], 0) << "top-left corner";
        EXPECT_EQ(alpha[static_cast<std::size_t>(n - 1)], 0) << "top-right corner";
        // Row n / 2, column n / 2: for 16 pixels the index is 16 * 8 + 8 = 136.
        EXPECT_EQ(alpha[static_cast<std::size_t>(n * (n / 2) + n / 2)], 255) << "the middle";
        EXPECT_GT(opaque, n * n / 2);
    }
}

TEST_P(Icons, TheLargestIsAPngOfTwoHundredFiftySixWithAlpha) {
    const auto entries = Entries(GetParam()());
    ASSERT_FALSE(entries.empty());
    const Entry& big = entries.back();
    ASSERT_EQ(big.size, 256);
    // The 8-byte signature and the whole IHDR chunk, 4 + 4 + 13 + 4 bytes, make 33, so the fixed
    // offsets below, up to 25, are in range.
    ASSERT_GE(big.image.size(), 33u);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), big.image.begin()));
    // PNG stores its numbers high byte first, unlike the icon directory read through Le.
    auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(big.image[at]) << 24 | static_cast<std::uint32_t>(big.image[at + 1]) << 16 |
               static_cast<std::uint32_t>(big.image[at + 2]) << 8 | big.image[at + 3];
    };
    // The chunk's type follows the signature and a 4-byte length, 8 + 4 = 12; width and height
    // come right after it.
    EXPECT_EQ(be32(12), 0x49484452u) << "IHDR first";
    EXPECT_EQ(be32(16), 256u);
    EXPECT_EQ(be32(20), 256u);
    EXPECT_EQ(big.image[24], 8) << "bit depth";
    EXPECT_EQ(big.image[25], 6) << "RGBA";
}

// The names go by position, so they must keep the order of the accessors in Values.
INSTANTIATE_TEST_SUITE_P(Shipped, Icons, ::testing::Values(&res::ProgramIco, &res::PausedIco),
                         [](const auto& info) { return info.index == 0 ? "Program" : "Paused"; });

// In the notification area at 100 % the two states are told apart at 16 pixels.
TEST(PausedIcon, DiffersPlainlyFromTheProgramIconAtSixteenPixels) {
    const auto program = Entries(res::ProgramIco());
    const auto paused = Entries(res::PausedIco());
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(paused.empty());
    ASSERT_EQ(program[0].size, 16);
    ASSERT_EQ(paused[0].size, 16);
    int different = 0, opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t p = Bgra(program[0], x, y), q = Bgra(paused[0], x, y);
            opaque += (p >> 24) != 0;
            // The whole BGRA value is compared, so a change of alpha alone counts as a difference
            // too.
            different += p != q;
        }
    EXPECT_GT(different, opaque / 2) << "of " << opaque << " opaque pixels";
}

}  // namespace
