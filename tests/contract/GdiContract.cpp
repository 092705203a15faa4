// Bitmaps, memory DCs and pixel reads; regions and window regions; icons; menus.
#include <cstring>
#include <vector>

#include "tests/contract/ContractFixture.h"

namespace contract {
namespace {

using namespace plat;

using GdiContract = SeamTest;

// A memory DC holding a bitmap, released in the right order.
class Canvas {
public:
    // Members are initialised in the order they are declared, so the bitmap and the DC both exist
    // before the body selects one into the other. Nothing is checked here: a test that wants to
    // stop early asserts on bitmap() and dc() itself.
    Canvas(int width, int height, const Color* pixels)
        : bitmap_(CreateBitmap24(width, height, pixels)), dc_(CreateCompatibleDC()) {
        previous_ = SelectBitmap(dc_, bitmap_);
    }
    // GDI wants a bitmap out of a DC before it is deleted, so the one the DC started with goes
    // back in first. A test that selects another bitmap may delete it once this canvas's own
    // bitmap is selected again.
    ~Canvas() {
        SelectBitmap(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    // A copy would hold the same handles, and its destructor would release them a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Hdc dc() const { return dc_; }
    Hbitmap bitmap() const { return bitmap_; }

private:
    Hbitmap bitmap_;
    Hdc dc_;
    // What the DC held before the constructor's SelectBitmap, kept just so the destructor can put
    // it back.
    Hbitmap previous_{};
};

// Row by row from the top, three to a row when read as 3x2. Rgb(1, 2, 3) is index 3 and so lands
// at (0, 1), and its three different values show the order of the channels.
const Color kPixels[] = {
    Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
    Rgb(1, 2, 3),   Rgb(255, 255, 255), Rgb(0, 0, 0),
};

TEST_F(GdiContract, PixelsReadBackExactlyAsBgrInsideAndInvalidOutside) {
    Canvas canvas(3, 2, kPixels);
    ASSERT_NE(canvas.bitmap(), kNoBitmap);
    ASSERT_NE(canvas.dc(), kNoDc);
    // A colour reads back as 0x00BBGGRR, so pure red is 0xFF in the lowest byte and Rgb(1, 2, 3)
    // becomes 0x00030201.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), 0x000000FFu);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), 0x0000FF00u);
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 0), 0x00FF0000u);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 1), 0x00030201u);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), 0x00FFFFFFu);
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), 0x00000000u);
    // The valid range is x 0 to 2 and y 0 to 1. The first four points are one step past a single
    // edge, the fifth is past two at once and the last is far away.
    const struct { int x, y; } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {1000, 1000}};
    for (const auto& p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), kInvalidColor);
    }
}

TEST_F(GdiContract, SelectBitmapReturnsTheOneItReplaces) {
    Canvas canvas(3, 2, kPixels);
    // A 1x1 bitmap uses just the first entry of kPixels, which is red. Reading (0, 0) therefore
    // gives the same answer for both bitmaps, and (1, 0) is the read that tells them apart.
    const Hbitmap other = CreateBitmap24(1, 1, kPixels);
    EXPECT_EQ(SelectBitmap(canvas.dc(), other), canvas.bitmap());
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), 0x000000FFu);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), kInvalidColor) << "reads follow the selected bitmap";
    // The swap back does two jobs: it checks the return value in the other direction, and it frees
    // `other` from the DC so that the next line can delete it.
    EXPECT_EQ(SelectBitmap(canvas.dc(), canvas.bitmap()), other);
    EXPECT_TRUE(DeleteObject(other));
}

TEST_F(GdiContract, FillRectAndBitBltWriteThePixelsTheyCover) {
    std::vector<Color> white(8 * 8, Rgb(255, 255, 255));
    Canvas src(8, 8, white.data());
    Canvas dst(8, 8, white.data());
    // Left and top are 2, right and bottom are 4, so the fill covers x 2 to 3 and y 2 to 3, four
    // pixels in all.
    EXPECT_TRUE(FillRect(src.dc(), Rect{2, 2, 4, 4}, Rgb(10, 20, 30)));
    EXPECT_EQ(GetPixel(src.dc(), 2, 2), Rgb(10, 20, 30));
    EXPECT_EQ(GetPixel(src.dc(), 3, 3), Rgb(10, 20, 30));
    EXPECT_EQ(GetPixel(src.dc(), 4, 4), Rgb(255, 255, 255)) << "right and bottom edges are exclusive";

    // Copies the 4x4 block at the source's (0, 0) to (4, 0) in the target. The filled pixel (2, 2)
    // moves to (2 + 4, 2 + 0), which is (6, 2).
    EXPECT_TRUE(BitBlt(dst.dc(), 4, 0, 4, 4, src.dc(), 0, 0));
    EXPECT_EQ(GetPixel(dst.dc(), 6, 2), Rgb(10, 20, 30));
    // This pixel lies left of the copied block. It would be coloured if the target offset were
    // ignored.
    EXPECT_EQ(GetPixel(dst.dc(), 2, 2), Rgb(255, 255, 255));
}

// --------------------------------------------------------------- regions

struct CombineCase {
    const char* name;
    Rect a, b;
    // The kind CombineRgn reports for the union: null, simple (one rectangle) or complex.
    int result;
    // Points that must be in the union and points that must not. The outside ones mostly sit on an
    // exclusive edge or in a gap between the two rectangles.
    std::vector<Point> inside, outside;
};

// The kind follows from the shape that results, not from the number of operands. {0, 0, 10, 10}
// and {10, 0, 20, 10} share an edge and merge into one rectangle, which is simple, while the L
// shape needs two rectangles and is complex.
TEST_F(GdiContract, CombineRgnOrReportsTheKindOfTheUnion) {
    const CombineCase cases[] = {
        {"overlapping into one rectangle", {0, 0, 10, 10}, {5, 0, 15, 10}, kSimpleRegion, {{0, 0}, {14, 9}}, {{15, 0}, {0, 10}}},
        {"touching side by side", {0, 0, 10, 10}, {10, 0, 20, 10}, kSimpleRegion, {{9, 5}, {10, 5}}, {{20, 5}}},
        {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, kComplexRegion, {{0, 0}, {29, 29}}, {{15, 15}, {10, 10}}},
        {"an L shape", {0, 0, 10, 10}, {0, 10, 5, 20}, kComplexRegion, {{4, 19}}, {{5, 10}}},
        {"with an empty one", {0, 0, 10, 10}, {5, 5, 5, 5}, kSimpleRegion, {{9, 9}}, {{10, 10}}},
        {"both empty", {3, 3, 3, 3}, {5, 5, 5, 9}, kNullRegion, {}, {{3, 3}, {5, 5}}},
        {"reversed corners put in order", {3, 3, 3, 3}, {8, 8, 2, 2}, kSimpleRegion, {{2, 2}, {7, 7}}, {{8, 8}}},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Hrgn a = CreateRectRgn(c.a.left, c.a.top, c.a.right, c.a.bottom);
        const Hrgn b = CreateRectRgn(c.b.left, c.b.top, c.b.right, c.b.bottom);
        // CombineRgn writes into a region that already exists, so the target starts as an empty
        // one and has its contents replaced.
        const Hrgn dst = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(a, kNoRegion);
        ASSERT_NE(b, kNoRegion);
        ASSERT_NE(dst, kNoRegion);
        EXPECT_EQ(CombineRgn(dst, a, b, kRgnOr), c.result);
        for (const Point& p : c.inside) EXPECT_TRUE(PtInRegion(dst, p.x, p.y)) << p.x << "," << p.y;
        for (const Point& p : c.outside) EXPECT_FALSE(PtInRegion(dst, p.x, p.y)) << p.x << "," << p.y;
        // The form the shaped image control uses: the union into the first operand.
        EXPECT_EQ(CombineRgn(a, a, b, kRgnOr), c.result);
        // The operand now holds the union, so points that came from `b` alone must be found in it
        // too.
        for (const Point& p : c.inside) EXPECT_TRUE(PtInRegion(a, p.x, p.y)) << p.x << "," << p.y;
        EXPECT_TRUE(DeleteObject(a));
        EXPECT_TRUE(DeleteObject(b));
        EXPECT_TRUE(DeleteObject(dst));
    }
}

TEST_F(GdiContract, RectRegionsExcludeTheirRightAndBottomEdges) {
    // Covers x 2 to 5 and y 3 to 7. The checks take the first and last points inside, then one
    // step beyond the right, bottom and left edges.
    const Hrgn r = CreateRectRgn(2, 3, 6, 8);
    ASSERT_NE(r, kNoRegion);
    EXPECT_TRUE(PtInRegion(r, 2, 3));
    EXPECT_TRUE(PtInRegion(r, 5, 7));
    EXPECT_FALSE(PtInRegion(r, 6, 7));
    EXPECT_FALSE(PtInRegion(r, 5, 8));
    EXPECT_FALSE(PtInRegion(r, 1, 3));
    EXPECT_TRUE(DeleteObject(r));
}

TEST_F(GdiContract, DeletedRegionsStopBeingValid) {
    const Hrgn r = CreateRectRgn(0, 0, 10, 10);
    const Hrgn dst = CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(DeleteObject(r));
    // The handle went stale with the first delete, so a second one reports failure.
    EXPECT_FALSE(DeleteObject(r));
    // A stale source makes the whole combination fail, although the target and the other source
    // are valid.
    EXPECT_EQ(CombineRgn(dst, r, dst, kRgnOr), kRegionError);
    EXPECT_TRUE(DeleteObject(dst));
}

TEST_F(GdiContract, AWindowTakesItsRegionAndGivesBackCopies) {
    const Hwnd w = MakeWindow(kWsPopup, {}, {0, 0, 100, 100});
    // GetWindowRgn copies into a region the caller supplies. The probe stays the test's own
    // throughout and is deleted at the end.
    const Hrgn probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(w, probe), kRegionError) << "no region yet";

    const Hrgn shape = CreateRectRgn(0, 0, 10, 10);
    const Hrgn part = CreateRectRgn(20, 20, 30, 30);
    // `shape` is target and first source at once. The two squares do not touch, so the union is
    // complex, which tells it apart from the plain rectangle set later.
    ASSERT_EQ(CombineRgn(shape, shape, part, kRgnOr), kComplexRegion);
    // The union was copied into `shape`, so `part` is no longer needed.
    EXPECT_TRUE(DeleteObject(part));
    EXPECT_NE(SetWindowRgn(w, shape, true), 0);
    // From here the window owns `shape`: we neither use nor delete it.

    EXPECT_EQ(GetWindowRgn(w, probe), kComplexRegion);
    EXPECT_TRUE(PtInRegion(probe, 25, 25));
    // (15, 15) lies in the gap between the squares. A window that kept just the bounding box would
    // contain it.
    EXPECT_FALSE(PtInRegion(probe, 15, 15));

    // Replacing the region releases the old one inside the system.
    EXPECT_NE(SetWindowRgn(w, CreateRectRgn(0, 0, 50, 50), true), 0);
    EXPECT_EQ(GetWindowRgn(w, probe), kSimpleRegion);
    EXPECT_TRUE(PtInRegion(probe, 15, 15));

    // Passing no region removes the shape, and the query then fails just as it did before one was
    // set.
    EXPECT_NE(SetWindowRgn(w, kNoRegion, true), 0);
    EXPECT_EQ(GetWindowRgn(w, probe), kRegionError);
    EXPECT_TRUE(DeleteObject(probe));
}

TEST_F(GdiContract, ARegionRefusedByAnInvalidWindowStaysTheCallers) {
    const Hrgn r = CreateRectRgn(0, 0, 10, 10);
    // Ownership passes to the window on success alone. After a refusal the caller must still
    // delete the region, and the next two lines show that it is still usable and can be deleted.
    EXPECT_EQ(SetWindowRgn(Hwnd{0x7FF0}, r, true), 0);
    EXPECT_TRUE(PtInRegion(r, 5, 5));
    EXPECT_TRUE(DeleteObject(r));
}

// --------------------------------------------------------------- icons

// A 16x16 icon of 16 colours in the .ico file format, `mutate`d for the bad cases.
std::vector<std::uint8_t> IcoFile() {
    std::vector<std::uint8_t> f;
    // Little-endian, as the format requires: the low byte goes first, and u32 writes the low half
    // before the high half.
    auto u16 = [&f](unsigned v) { f.push_back(v & 0xFF); f.push_back((v >> 8) & 0xFF); };
    auto u32 = [&f, &u16](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    // A 40-byte header, 16 palette entries of 4 bytes, 16 rows of 8 bytes and 16 mask rows of 4
    // bytes make 296. With the 22 bytes in front the file is 318 bytes long.
    const std::uint32_t imageSize = 40 + 16 * 4 + 16 * 8 + 16 * 4;
    u16(0); u16(1); u16(1);                                      // reserved, type icon, one image
    f.push_back(16); f.push_back(16); f.push_back(16); f.push_back(0);  // 16x16, 16 colours
    u16(1); u16(4); u32(imageSize); u32(6 + 16);                 // planes, bits, size, offset
    u32(40); u32(16); u32(32); u16(1); u16(4);                   // header: height doubled for the mask
    for (int i = 0; i < 6; ++i) u32(0);
    for (int i = 0; i < 16; ++i) u32(i * 0x00101010u);           // grey palette
    // Two 4-bit pixels share a byte, so a row of 16 takes 8 bytes. Multiplying by 0x11 puts the
    // same palette index in both halves: 5 becomes 0x55.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) f.push_back(static_cast<std::uint8_t>(((x + y) & 15) * 0x11));
    // A mask row has 16 bits but is padded to 4 bytes, hence one u32 for each row.
    for (int y = 0; y < 16; ++y) u32(0);                         // AND mask: all opaque
    return f;
}

TEST_F(GdiContract, IconsComeFromIcoFileBytes) {
    const std::vector<std::uint8_t> ico = IcoFile();
    const Hicon icon = CreateIconFromIco(ico.data(), ico.size());
    ASSERT_NE(icon, kNoIcon);
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(GdiContract, UnreadableIcoBytesGiveNoIcon) {
    const struct {
        const char* name;
        // Offsets into what IcoFile builds: 2 is the type, 4 the image count and 18 the image's
        // offset. Setting 18 to 0x7F moves the start from 22 to 127, and 127 + 296 runs past the
        // 318 bytes.
        std::size_t at;  // byte to change, or the size to cut to when value < 0
        int value;
    } cases[] = {
        {"header only", 6, -1},
        {"image cut short", 100, -1},
        {"not an icon file", 2, 2},
        {"no images", 4, 0},
        {"image beyond the end", 18, 0x7F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> ico = IcoFile();
        // Cutting to 6 leaves no directory entry. Cutting to 100 leaves 78 of the image's 296
        // bytes.
        if (c.value < 0) ico.resize(c.at);
        else ico[c.at] = static_cast<std::uint8_t>(c.value);
        EXPECT_EQ(CreateIconFromIco(ico.data(), ico.size()), kNoIcon);
    }
    EXPECT_EQ(CreateIconFromIco(nullptr, 0), kNoIcon);
}

// --------------------------------------------------------------- menus

TEST_F(GdiContract, PopupMenusTakeUtf8ItemsAndAreDestroyedOnce) {
    const Hmenu menu = CreatePopupMenu();
    ASSERT_NE(menu, kNoMenu);
    EXPECT_TRUE(AppendMenuUtf8(menu, 1, "サインアウト"));
    EXPECT_TRUE(AppendMenuUtf8(menu, 2, "About Vennik"));
    EXPECT_TRUE(AppendMenuUtf8(menu, 3, "Vennik の終了"));
    EXPECT_TRUE(DestroyMenu(menu));
    // A destroyed menu's handle is refused both by a second destroy and by an append.
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_FALSE(AppendMenuUtf8(menu, 4, "gone"));
}

}  // namespace
}  // namespace contract
