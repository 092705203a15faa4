// Gdi.cpp: painting, bitmaps, memory DCs and pixel reads.
#include <cstring>
#include <new>

#include "platform/win32/Win32Convert.h"

namespace plat {
namespace {

using win32::FromNative;
using win32::ToHdc;

// Wraps GDI painting, bitmaps, memory DCs and pixel reads in the seam's own handle types. A paint
// runs from BeginPaint to EndPaint with the same PaintSession, whose opaque bytes hold the
// system's PAINTSTRUCT; these asserts make sure it fits there. For work off screen, a bitmap is
// selected into a memory DC and then copied with BitBlt or read with GetPixel.
static_assert(sizeof(PAINTSTRUCT) <= sizeof(PaintSession::opaque));
static_assert(alignof(PAINTSTRUCT) <= 8);

PAINTSTRUCT* PaintStruct(PaintSession* s) { return reinterpret_cast<PAINTSTRUCT*>(s->opaque); }

// Owns a brush for one fill. Without the delete each fill would leak a GDI object, and a process
// may hold only a limited number.
class SolidBrush {
public:
    explicit SolidBrush(Color c) : brush_(CreateSolidBrush(c)) {}
    ~SolidBrush() {
        if (brush_) ::DeleteObject(brush_);
    }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    HBRUSH get() const { return brush_; }

private:
    HBRUSH brush_;
};

}  // namespace

bool BeginPaint(Hwnd h, PaintSession* session) {
    // Built in place in the session's bytes, where EndPaint finds it again, so the session must
    // stay alive and unchanged until then.
    PAINTSTRUCT* ps = new (session->opaque) PAINTSTRUCT{};
    HDC dc = ::BeginPaint(win32::ToHwnd(h), ps);
    session->dc = FromNative<Hdc>(dc);
    session->dirty = win32::FromRect(ps->rcPaint);
    return dc != nullptr;
}

void EndPaint(Hwnd h, PaintSession* session) { ::EndPaint(win32::ToHwnd(h), PaintStruct(session)); }

bool FillRect(Hdc dc, const Rect& rect, Color color) {
    SolidBrush brush(color);
    if (!brush.get()) return false;
    const RECT r = win32::ToRect(rect);
    // The right and bottom edges are left out: a rectangle from 0 to 10 fills ten pixels, 0 to 9.
    return ::FillRect(ToHdc(dc), &r, brush.get()) != 0;
}

bool BitBlt(Hdc dst, int x, int y, int width, int height, Hdc src, int srcX, int srcY) {
    return ::BitBlt(ToHdc(dst), x, y, width, height, ToHdc(src), srcX, srcY, SRCCOPY) != FALSE;
}

// The caller owns the bitmap and frees it with DeleteObject. topDownPixels must hold width *
// height colours; with null no pixels are copied in.
Hbitmap CreateBitmap24(int width, int height, const Color* topDownPixels) {
    // A negative height would also turn the row order around once it is negated below.
    if (width <= 0 || height <= 0) return kNoBitmap;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows run top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return kNoBitmap;
    if (topDownPixels) {
        // Each DIB row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 +
        // 3) & ~3 gives 16. The source rows have no padding.
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
        auto* rows = static_cast<unsigned char*>(bits);
        for (int y = 0; y < height; ++y) {
            unsigned char* p = rows + stride * static_cast<std::size_t>(y);
            const Color* src = topDownPixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x) {
                const Color c = src[x];  // 0x00BBGGRR; a DIB pixel is B, G, R
                *p++ = static_cast<unsigned char>(c >> 16);
                *p++ = static_cast<unsigned char>(c >> 8);
                *p++ = static_cast<unsigned char>(c);
            }
        }
    }
    GdiFlush();
    return FromNative<Hbitmap>(bmp);
}

bool DeleteObject(Hbitmap b) { return ::DeleteObject(win32::ToHbitmap(b)) != FALSE; }

// Null asks for a DC that matches the screen. It starts with a 1 by 1 monochrome bitmap, so a real
// one must be selected before drawing.
Hdc CreateCompatibleDC() { return FromNative<Hdc>(::CreateCompatibleDC(nullptr)); }

// Returns the bitmap that was selected before. Put it back before deleting the new one, because
// GDI does not delete a bitmap that is still selected into a DC.
Hbitmap SelectBitmap(Hdc dc, Hbitmap b) {
    return FromNative<Hbitmap>(::SelectObject(ToHdc(dc), win32::ToHbitmap(b)));
}

bool DeleteDC(Hdc dc) { return ::DeleteDC(ToHdc(dc)) != FALSE; }

// A point outside the clipping area gives CLR_INVALID, 0xFFFFFFFF, which is no colour.
Color GetPixel(Hdc dc, int x, int y) { return ::GetPixel(ToHdc(dc), x, y); }

}  // namespace plat
