// BMP files of 16 colours, plain and RLE4, as the program's pictures are stored:
// what they decode to, and that no malformed file is read beyond its bytes
// (the native tree runs under ASan, which sees any such read).
#include "VclFixture.h"

#include <functional>
#include <string>

namespace {

// Four colours of a palette of five used (the fifth, magenta, unused).
const plat::Color kPalette[] = {plat::Rgb(51, 255, 128), plat::Rgb(62, 36, 58), plat::Rgb(255, 255, 255),
                                plat::Rgb(222, 58, 72), plat::Rgb(255, 0, 255)};
constexpr int kColours = 5;

// A 7x3 picture of indices, top row first.
const int kIndices[3][7] = {
    {0, 0, 0, 0, 0, 1, 1},
    {0, 1, 2, 3, 2, 1, 0},
    {3, 3, 3, 3, 3, 3, 2},
};

plat::Color Expected(int x, int y) { return kPalette[kIndices[y][x]]; }

struct Writer {
    std::vector<std::uint8_t> b;
    void U8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v) { U8(v & 0xFF); U8(v >> 8 & 0xFF); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
};

// File header, info header (height negative when topDown) and palette; the
// caller appends the pixels and the offset is set to where they start.
Writer Headers(int width, int height, std::uint32_t compression, int colours = kColours) {
    Writer w;
    w.U8('B'); w.U8('M'); w.U32(0); w.U32(0); w.U32(14 + 40 + 4 * static_cast<std::uint32_t>(colours));
    w.U32(40); w.U32(static_cast<std::uint32_t>(width)); w.U32(static_cast<std::uint32_t>(height));
    w.U16(1); w.U16(4); w.U32(compression); w.U32(0); w.U32(2835); w.U32(2835);
    w.U32(static_cast<std::uint32_t>(colours)); w.U32(0);
    for (int i = 0; i < colours; ++i) {
        const plat::Color c = kPalette[i % kColours];
        w.U8(c >> 16 & 0xFF); w.U8(c >> 8 & 0xFF); w.U8(c & 0xFF); w.U8(0);
    }
    return w;
}

std::vector<std::uint8_t> Plain4(bool topDown) {
    Writer w = Headers(7, topDown ? -3 : 3, 0);
    for (int row = 0; row < 3; ++row) {
        const int y = topDown ? row : 2 - row;
        for (int x = 0; x < 8; x += 2) {
            const int right = x + 1 < 7 ? kIndices[y][x + 1] : 0xF;  // the pad nibble is never read
            w.U8(static_cast<unsigned>(kIndices[y][x] << 4 | right));
        }
    }
    return w.b;
}

// Every kind of RLE4 item: runs (one colour and two alternating), absolute
// stretches of odd and even length, a delta over pixels left to the first colour.
std::vector<std::uint8_t> Rle4() {
    Writer w = Headers(7, 3, 2);
    // Bottom row: 3 3 3 3 3 3 2
    w.U8(6); w.U8(0x33); w.U8(1); w.U8(0x22); w.U8(0); w.U8(0);
    // Middle row: 0 1 2 3 2 1 0 as one absolute stretch of 7, padded to a word.
    w.U8(0); w.U8(7); w.U8(0x01); w.U8(0x23); w.U8(0x21); w.U8(0x00); w.U8(0); w.U8(0);
    // Top row: a delta over five pixels, then 1 1 as a run of two.
    w.U8(0); w.U8(2); w.U8(5); w.U8(0); w.U8(2); w.U8(0x11);
    w.U8(0); w.U8(1);
    return w.b;
}

class PaletteBmpTest : public VclTest {
protected:
    void ExpectThePicture(const std::vector<std::uint8_t>& bytes) {
        vcl::TBitmap bitmap;
        bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
        ASSERT_EQ(bitmap.Width(), 7);
        ASSERT_EQ(bitmap.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) EXPECT_EQ(bitmap.Canvas()->Pixels(x, y), Expected(x, y)) << x << "," << y;
    }

    static bool Loads(const std::vector<std::uint8_t>& bytes) {
        vcl::TBitmap bitmap;
        try {
            bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
            return true;
        } catch (const vcl::EInvalidGraphic&) {
            return false;
        }
    }
};

TEST_F(PaletteBmpTest, PlainSixteenColourFilesReadBottomUpAndTopDown) {
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        ExpectThePicture(Plain4(topDown));
    }
}

TEST_F(PaletteBmpTest, Rle4FilesReadEveryKindOfItem) { ExpectThePicture(Rle4()); }

TEST_F(PaletteBmpTest, AZeroColourCountMeansSixteen) {
    Writer w = Headers(1, 1, 0, 16);
    w.b[46] = 0;  // biClrUsed
    w.U8(0xE0); w.U8(0); w.U8(0); w.U8(0);  // index 14: the palette repeats kPalette, so magenta
    vcl::TBitmap bitmap;
    bitmap.LoadFromBmpBytes(w.b.data(), w.b.size());
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), kPalette[4]);
    w.b.back() = 0;
    w.b[w.b.size() - 4] = 0xF0;  // index 15, the sixteenth: kPalette[0] again
    bitmap.LoadFromBmpBytes(w.b.data(), w.b.size());
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), kPalette[0]);
}

TEST_F(PaletteBmpTest, MalformedFilesAreRefused) {
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
    };
    auto rle = [](const std::function<void(std::vector<std::uint8_t>&)>& spoil) {
        return [spoil] { auto b = Rle4(); spoil(b); return b; };
    };
    auto plain = [](const std::function<void(std::vector<std::uint8_t>&)>& spoil) {
        return [spoil] { auto b = Plain4(false); spoil(b); return b; };
    };
    const std::size_t pixels = 14 + 40 + 4 * kColours;
    const Case cases[] = {
        {"plain: last row cut", plain([](auto& b) { b.pop_back(); })},
        {"plain: index past the palette", plain([&](auto& b) { b[pixels] = 0x50; })},
        {"plain: seventeen colours", plain([](auto& b) { b[46] = 17; })},
        {"plain: palette runs into the pixels", plain([](auto& b) { b[46] = 16; })},
        {"RLE4: top-down", rle([](auto& b) { b[25] = 0xFF; b[24] = 0xFF; b[23] = 0xFF; b[22] = 0xFD; })},
        {"RLE4: no end of picture", rle([](auto& b) { b.resize(b.size() - 2); })},
        {"RLE4: end of picture cut in half", rle([](auto& b) { b.pop_back(); })},
        {"RLE4: run past the row's end", rle([&](auto& b) { b[pixels] = 7; })},
        {"RLE4: run index past the palette", rle([&](auto& b) { b[pixels + 1] = 0x39; })},
        {"RLE4: absolute stretch past the row's end", rle([&](auto& b) { b[pixels + 7] = 8; })},
        {"RLE4: absolute index past the palette", rle([&](auto& b) { b[pixels + 8] = 0x0C; })},
        {"RLE4: absolute stretch past the data", rle([&](auto& b) { b[pixels + 7] = 7; b.resize(pixels + 10); })},
        {"RLE4: delta past the row's end", rle([&](auto& b) { b[pixels + 16] = 8; })},
        {"RLE4: delta past the top", rle([&](auto& b) { b[pixels + 17] = 2; })},
        {"RLE4: delta cut short", rle([&](auto& b) { b.resize(pixels + 17); })},
        {"RLE4: a row past the top", rle([&](auto& b) { b.insert(b.end() - 2, {0, 0, 1, 0x11}); })},
        {"RLE8", rle([](auto& b) { b[30] = 1; })},
        {"8 bits a pixel", plain([](auto& b) { b[28] = 8; })},
        {"pixels before the palette's end", plain([](auto& b) { b[10] = 60; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Loads(c.bytes()));
    }
}

// A width of 3 modulo 8: a row is 6 bytes of nibbles padded to 8. The pad is
// 0xFF, an index past the palette, so a row read from the wrong place is refused
// or shows the wrong colours.
TEST_F(PaletteBmpTest, APlainPictureElevenWideHasRowsOfEightBytes) {
    const int rows[2][11] = {{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0}, {4, 3, 2, 1, 0, 4, 3, 2, 1, 0, 4}};
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        Writer w = Headers(11, topDown ? -2 : 2, 0);
        for (int fileRow = 0; fileRow < 2; ++fileRow) {
            const int* r = rows[topDown ? fileRow : 1 - fileRow];
            for (int x = 0; x < 12; x += 2) w.U8(static_cast<unsigned>(r[x] << 4 | (x + 1 < 11 ? r[x + 1] : 0xF)));
            w.U8(0xFF); w.U8(0xFF);
        }
        const std::size_t pixels = 14 + 40 + 4 * kColours;
        ASSERT_EQ(w.b.size(), pixels + 16);
        vcl::TBitmap bitmap;
        bitmap.LoadFromBmpBytes(w.b.data(), w.b.size());
        ASSERT_EQ(bitmap.Width(), 11);
        ASSERT_EQ(bitmap.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 11; ++x) EXPECT_EQ(bitmap.Canvas()->Pixels(x, y), kPalette[rows[y][x]]) << x << "," << y;
        w.b.pop_back();
        EXPECT_FALSE(Loads(w.b)) << "the last row's pad is part of the file";
    }
}

// A plain 16-colour file of width x height, every pixel the palette's first colour.
std::vector<std::uint8_t> Blank4(int width, int height) {
    Writer w = Headers(width, height, 0);
    const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8 * 4;
    w.b.resize(w.b.size() + stride * static_cast<std::size_t>(height < 0 ? -height : height), 0);
    return w.b;
}

TEST_F(PaletteBmpTest, TheLargestSideIsTakenAndOneMoreIsRefused) {
    const struct {
        int width, height;
        bool loads;
    } cases[] = {
        {16384, 1, true}, {16385, 1, false}, {1, 16384, true}, {1, 16385, false},
        {1, -16384, true}, {1, -16385, false}, {0, 1, false}, {1, 0, false}, {-1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(Loads(Blank4(c.width, c.height)), c.loads);
    }
}

TEST_F(PaletteBmpTest, AtEachLimitOfTheHeadersAndRunsTheLastGoodValueIsTaken) {
    const std::size_t pixels = 14 + 40 + 4 * kColours;
    auto rle = [](const std::function<void(std::vector<std::uint8_t>&)>& spoil) {
        auto b = Rle4();
        spoil(b);
        return b;
    };
    auto plain = [](const std::function<void(std::vector<std::uint8_t>&)>& spoil) {
        auto b = Plain4(false);
        spoil(b);
        return b;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"plain: the last colour of the palette", plain([&](auto& b) { b[pixels] = 0x40; }), true},
        {"plain: one past it", plain([&](auto& b) { b[pixels] = 0x50; }), false},
        {"an info header of 39 bytes", plain([](auto& b) { b[14] = 39; }), false},
        {"an info header as long as the file", plain([](auto& b) { b[14] = static_cast<std::uint8_t>(b.size() - 14); b[10] = static_cast<std::uint8_t>(b.size()); }), false},
        {"two planes", plain([](auto& b) { b[26] = 2; }), false},
        {"pixels begin past the file's end", plain([](auto& b) { b[10] = static_cast<std::uint8_t>(b.size() + 1); }), false},
        {"RLE4: a delta to the row's end, then the end of the picture",
         rle([&](auto& b) { b[pixels + 16] = 7; b.resize(pixels + 18); b.insert(b.end(), {0, 1}); }), true},
        {"RLE4: a delta to just above the top, then the end of the picture",
         rle([&](auto& b) { b[pixels + 16] = 0; b[pixels + 17] = 1; b.resize(pixels + 18); b.insert(b.end(), {0, 1}); }), true},
        {"RLE4: a run of the whole row", rle([&](auto& b) { b[pixels] = 7; b[pixels + 2] = 0; b[pixels + 3] = 0; b.erase(b.begin() + static_cast<std::ptrdiff_t>(pixels) + 4, b.begin() + static_cast<std::ptrdiff_t>(pixels) + 6); }), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Loads(c.bytes), c.loads);
    }
}

// Every shorter copy of a valid file, and every byte of its pixels set to each of
// a few telling values: whatever the reader makes of them, it stays inside the
// bytes (ASan) and either refuses or gives a picture of the file's size.
TEST_F(PaletteBmpTest, NoCutOrChangedByteMakesTheReaderStray) {
    for (const auto& good : {Rle4(), Plain4(false)}) {
        for (std::size_t size = 0; size < good.size(); ++size) {
            const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(Loads(cut)) << "cut to " << size;
        }
        for (std::size_t at = 14 + 40 + 4 * kColours; at < good.size(); ++at) {
            for (unsigned value : {0u, 1u, 2u, 3u, 7u, 8u, 0x0Fu, 0x80u, 0xFEu, 0xFFu}) {
                auto bytes = good;
                bytes[at] = static_cast<std::uint8_t>(value);
                vcl::TBitmap bitmap;
                try {
                    bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
                    EXPECT_EQ(bitmap.Width(), 7) << "byte " << at << " = " << value;
                } catch (const vcl::EInvalidGraphic&) {
                }
            }
        }
    }
}

}  // namespace
