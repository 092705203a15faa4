// BMP loading, pixel reads through the canvas, and TImage's AutoSize.
#include "VclFixture.h"

#include <functional>

namespace {

using Pixel = std::function<plat::Color(int x, int y)>;

// Colours differ between neighbouring pixels, so swapped rows, columns or channels show up: (3, 1)
// gives red 30, green 20, blue 7. Larger products wrap at 256, so y = 19 gives green 380 - 256 =
// 124.
plat::Color Pattern(int x, int y) { return plat::Rgb(static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(20 * y), 7); }

// A 24-bit BMP file; rows bottom-up unless topDown.
std::vector<std::uint8_t> MakeBmp(int width, int height, bool topDown, const Pixel& pixel = Pattern) {
    // BMP rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12, width 5
    // needs 15 and takes 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> b;
    auto le16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto le32 = [&](std::uint32_t v) {
        le16(v & 0xFFFF);
        le16(v >> 16);
    };
    b.push_back('B');
    b.push_back('M');
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header. The fields
    // must be written in exactly this order, because the tests below patch them by offset.
    le32(static_cast<std::uint32_t>(54 + stride * height));
    le32(0);
    le32(54);
    le32(40);
    le32(static_cast<std::uint32_t>(width));
    // A negative height is how the format marks rows stored top-down.
    le32(static_cast<std::uint32_t>(topDown ? -height : height));
    le16(1);
    le16(24);
    le32(0);
    le32(static_cast<std::uint32_t>(stride * height));
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    for (int row = 0; row < height; ++row) {
        // Turns the file's row order into picture coordinates: with height 3, a bottom-up file
        // stores y = 2, 1, 0.
        const int y = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const plat::Color c = pixel(x, y);
            b.push_back(static_cast<std::uint8_t>(c >> 16));  // blue
            b.push_back(static_cast<std::uint8_t>(c >> 8));
            b.push_back(static_cast<std::uint8_t>(c));
        }
        // Padding is deliberately not zero, so a loader that takes it for pixels yields wrong
        // colours instead of plausible black.
        for (int pad = width * 3; pad < stride; ++pad) b.push_back(0xEE);
    }
    return b;
}

// Overwrites four bytes in little-endian order. There is no bounds check: at + 4 must not exceed
// the size of b.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class BitmapTest : public VclTest {};

TEST_F(BitmapTest, BottomUpAndTopDownFilesGiveTheSamePicture) {
    for (bool topDown : {false, true}) {
        // These widths need 1, 3, 0 and 1 bytes of padding, so rows with and without padding are
        // both covered.
        for (int width : {1, 3, 4, 5}) {
            SCOPED_TRACE(std::to_string(width) + (topDown ? " top-down" : " bottom-up"));
            vcl::TBitmap bitmap;
            const auto bytes = MakeBmp(width, 3, topDown);
            bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
            ASSERT_EQ(bitmap.Width(), width);
            ASSERT_EQ(bitmap.Height(), 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) EXPECT_EQ(bitmap.Canvas()->Pixels(x, y), Pattern(x, y)) << x << "," << y;
        }
    }
}

TEST_F(BitmapTest, PixelsOutsideReadAsInvalid) {
    vcl::TBitmap bitmap;
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), plat::kInvalidColor);  // empty
    const auto bytes = MakeBmp(4, 2, false);
    bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
    // Valid coordinates here are x 0 to 3 and y 0 to 1; the points lie one step beyond each edge,
    // and the last beyond both.
    const plat::Point outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 2}, {4, 2}};
    for (const auto& p : outside) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(bitmap.Canvas()->Pixels(p.x, p.y), plat::kInvalidColor);
    }
    EXPECT_EQ(bitmap.Canvas()->Pixels(3, 1), Pattern(3, 1));
}

TEST_F(BitmapTest, MalformedFilesAreRefusedAndTheOldPictureStays) {
    const auto good = MakeBmp(3, 2, false);
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
    };
    // Each entry spoils one thing in a valid 78-byte file (54 bytes of headers, two rows of 12).
    // The offsets are 10 pixel start, 14 info header size, 18 width, 22 height, 26 planes, 28 bits
    // per pixel, 30 compression. Three rows, for example, would need 54 + 36 = 90 bytes, and
    // pixels starting at 60 would need 84.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"headers cut", [](auto& b) { b.resize(40); }},
        {"last row cut", [](auto& b) { b.pop_back(); }},
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"8 bits", [](auto& b) { b[28] = 8; }},
        {"compressed", [](auto& b) { b[30] = 1; }},
        {"two planes", [](auto& b) { b[26] = 2; }},
        {"zero width", [](auto& b) { Put32(b, 18, 0); }},
        {"negative width", [](auto& b) { Put32(b, 18, 0xFFFFFFFD); }},
        {"zero height", [](auto& b) { Put32(b, 22, 0); }},
        {"too high", [](auto& b) { Put32(b, 22, 3); }},
        {"huge", [](auto& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"pixels past the end", [](auto& b) { Put32(b, 10, 60); }},
        {"pixels inside the header", [](auto& b) { Put32(b, 10, 20); }},
        {"info header too short", [](auto& b) { Put32(b, 14, 12); }},
        {"info header past the end", [](auto& b) { Put32(b, 14, 0x10000); }},
    };
    vcl::TBitmap bitmap;
    const auto old = MakeBmp(2, 2, true);
    bitmap.LoadFromBmpBytes(old.data(), old.size());
    // An unchanged handle proves more than an unchanged size: the old bitmap was kept, not
    // rebuilt.
    const plat::Hbitmap handle = bitmap.Handle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        c.spoil(bytes);
        try {
            bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const vcl::EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Bitmap image is not valid");
        }
        EXPECT_EQ(bitmap.Width(), 2);
        EXPECT_EQ(bitmap.Handle(), handle);
    }
}

TEST_F(BitmapTest, ALongerInfoHeaderIsSkipped) {
    auto bytes = MakeBmp(2, 2, false);
    // A 108-byte header: 68 more bytes before the pixels.
    bytes.insert(bytes.begin() + 54, 68, 0);
    // Both patched fields lie before the insertion point at 54, so their offsets have not moved.
    // The pixels now start at 122.
    Put32(bytes, 14, 108);
    Put32(bytes, 10, 54 + 68);
    vcl::TBitmap bitmap;
    bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), Pattern(1, 1));
}

TEST_F(BitmapTest, LoadingAgainReleasesTheOldHandles) {
    {
        vcl::TBitmap bitmap;
        const auto bytes = MakeBmp(2, 2, false);
        bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
        // Reading a pixel makes the canvas hold a device context, so the next load has both a
        // bitmap and a context to release. A leak would show as a count of 2.
        bitmap.Canvas()->Pixels(0, 0);
        bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
        bitmap.Canvas()->Pixels(0, 0);
        EXPECT_EQ(desktop.Live().bitmaps, 1);
        EXPECT_EQ(desktop.Live().dcs, 1);
    }
    // Checked outside the block, after the bitmap's destructor has released the last handles.
    EXPECT_EQ(desktop.Live(), sim::HandleCounts{});
}

TEST_F(BitmapTest, AnAutoSizedImageTakesThePicturesSize) {
    vcl::TImage image(nullptr);
    EXPECT_EQ(image.Width(), 105);
    const auto bytes = MakeBmp(99, 128, false);
    image.Picture()->Bitmap()->LoadFromBmpBytes(bytes.data(), bytes.size());
    EXPECT_EQ(image.Width(), 105);  // not yet auto-sized
    image.SetAutoSize(true);
    EXPECT_EQ(image.Width(), 99);
    EXPECT_EQ(image.Height(), 128);
    // With AutoSize already on, a later load must resize the image by itself, without another
    // SetAutoSize call.
    const auto smaller = MakeBmp(10, 20, true);
    image.Picture()->Bitmap()->LoadFromBmpBytes(smaller.data(), smaller.size());
    EXPECT_EQ(image.Width(), 10);
    EXPECT_EQ(image.Height(), 20);
    // The last pixel of the 10 by 20 picture, which is readable only if the new picture has
    // replaced the old one completely.
    EXPECT_EQ(image.Canvas()->Pixels(9, 19), Pattern(9, 19));
}

}  // namespace
