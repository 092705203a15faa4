// Bitmaps, DCs and what a window shows on the screen.
#include "tests/unit/sim/SimFixture.h"

using namespace plat;
using simtest::SimTest;

namespace {

class Gdi : public SimTest {};

const Color kRed = Rgb(255, 0, 0);
const Color kBlue = Rgb(0, 0, 255);

TEST_F(Gdi, PixelsOfASelectedBitmapAndInvalidOutside) {
    // Rows follow one another from the top, so the pixel at x, y is entry y * 3 + x: (1, 0) is
    // entry 1, blue, and (0, 1) is entry 3, red.
    const Color pixels[] = {kRed, kBlue, kBlue, kRed, kRed, kRed};  // 3 x 2, top-down
    Hbitmap bmp = CreateBitmap24(3, 2, pixels);
    Hdc dc = CreateCompatibleDC();
    // Selecting returns the bitmap the DC held before. It has to be kept and put back, because a
    // bitmap cannot be deleted while it is selected.
    Hbitmap old = SelectBitmap(dc, bmp);
    EXPECT_NE(old, kNoBitmap);
    EXPECT_EQ(GetPixel(dc, 1, 0), kBlue);
    EXPECT_EQ(GetPixel(dc, 0, 1), kRed);
    // Just outside each of the four edges: x runs from 0 to 2 and y from 0 to 1.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) EXPECT_EQ(GetPixel(dc, x, y), kInvalidColor);

    EXPECT_FALSE(DeleteObject(bmp));  // still selected
    EXPECT_EQ(SelectBitmap(CreateCompatibleDC(), bmp), kNoBitmap);  // in one DC at a time
    EXPECT_EQ(SelectBitmap(dc, old), bmp);
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(desk.Live().bitmaps, 0);
    EXPECT_EQ(desk.Live().dcs, 1);  // the DC the refused select was tried on
}

TEST_F(Gdi, PixelReadsAreLoggedInOrderWhileSwitchedOn) {
    Hbitmap bmp = CreateBitmap24(2, 2, std::vector<Color>(4, kRed).data());
    Hdc dc = CreateCompatibleDC();
    Hbitmap old = SelectBitmap(dc, bmp);
    GetPixel(dc, 0, 0);  // not logged yet
    desk.LogPixelReads(true);
    GetPixel(dc, 1, 0);
    GetPixel(dc, 0, 1);
    // No DC was created with this handle, yet the read is logged with the handle and the position
    // as they were given.
    GetPixel(Hdc{5}, 7, 3);  // invalid reads are reads too
    // Switching off stops new entries but keeps the ones already there; the read of (1, 1) below
    // must not join them.
    desk.LogPixelReads(false);
    GetPixel(dc, 1, 1);
    EXPECT_EQ(desk.PixelReads(), (std::vector<sim::PixelRead>{{dc, 1, 0}, {dc, 0, 1}, {Hdc{5}, 7, 3}}));
    desk.ClearPixelReads();
    EXPECT_TRUE(desk.PixelReads().empty());
    SelectBitmap(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST_F(Gdi, PaintingReachesTheWindowAndTheScreenThroughItsRegion) {
    Hwnd h = Make(kWsPopup | kWsVisible, kNoWindow, {100, 100, 110, 110}, kWsExTopMost);
    // The vector is gone after this statement, so the blue seen later proves that the bitmap holds
    // its own copy of the pixels.
    Hbitmap bmp = CreateBitmap24(2, 2, std::vector<Color>(4, kBlue).data());
    Hdc mem = CreateCompatibleDC();
    Hbitmap old = SelectBitmap(mem, bmp);
    simtest::g_react = [&](Hwnd w, Msg m, WParam, LParam, bool* handled) -> LResult {
        if (m != kWmPaint) return 0;
        *handled = true;
        PaintSession ps;
        BeginPaint(w, &ps);
        FillRect(ps.dc, {0, 0, 10, 10}, kRed);
        // The window is 10 wide and high, so of the 5 by 5 target only columns and rows 8 and 9
        // are inside. They take the whole 2 by 2 bitmap, which makes (9, 9) blue.
        BitBlt(ps.dc, 8, 8, 5, 5, mem, 0, 0);  // clipped at both edges
        EndPaint(w, &ps);
        return 0;
    };
    // A window created visible waits for a paint; nothing is drawn until the queue is pumped.
    EXPECT_TRUE(desk.NeedsPaint(h));
    desk.Pump();
    EXPECT_FALSE(desk.NeedsPaint(h));
    EXPECT_EQ(desk.WindowPixel(h, 0, 0), kRed);
    EXPECT_EQ(desk.WindowPixel(h, 9, 9), kBlue);
    EXPECT_EQ(desk.WindowPixel(h, 10, 0), kInvalidColor);
    EXPECT_EQ(desk.Live().dcs, 1);  // the paint DC ended

    EXPECT_EQ(desk.ScreenPixel(100, 100), kRed);
    EXPECT_EQ(desk.ScreenPixel(99, 100), sim::kDesktopColor);
    // The region is in the window's own coordinates: its left edge 5 is column 105 on the screen.
    // The test does not delete it, as a window owns its region once it is set.
    ASSERT_NE(SetWindowRgn(h, CreateRectRgn(5, 0, 10, 10), false), 0);
    EXPECT_EQ(desk.ScreenPixel(100, 100), sim::kDesktopColor);  // cut away by the region
    EXPECT_EQ(desk.ScreenPixel(105, 100), kRed);
    ShowWindow(h, kSwHide);
    EXPECT_EQ(desk.ScreenPixel(105, 100), sim::kDesktopColor);
    EXPECT_EQ(desk.ScreenPixel(0, 760), Rgb(192, 192, 192));  // the taskbar

    SelectBitmap(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    // All counts are compared at once, so a bitmap or DC left over by the steps above would show
    // here.
    EXPECT_EQ(desk.Live(), (sim::HandleCounts{1, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(Gdi, IconsComeFromIcoBytes) {
    // The smallest file with one icon: 6 bytes of header, one entry of 16 and an image of 40
    // bytes, so the image starts at 22 and ends at 62. The numbers are little-endian and small, so
    // setting the low byte is enough.
    std::vector<std::uint8_t> ico(6 + 16 + 40, 0);
    ico[2] = 1;
    ico[4] = 1;
    ico[6] = 32;
    ico[7] = 32;
    ico[14] = 40;  // bytes in the image
    ico[18] = 22;  // its offset
    ico[22] = 40;  // a bitmap header
    Hicon icon = CreateIconFromIco(ico.data(), ico.size());
    ASSERT_NE(icon, kNoIcon);
    EXPECT_EQ(desk.Live().icons, 1);
    // With 30 bytes the image, which ends at 62, does not fit. The count of 0 at the end shows
    // that the refused call left no icon behind.
    EXPECT_EQ(CreateIconFromIco(ico.data(), 30), kNoIcon);  // the image lies past the end
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(desk.Live().icons, 0);
}

}  // namespace
