// Regions.cpp: rectangle regions, their union and window regions.
#include "platform/win32/Win32Convert.h"

namespace plat {

using win32::ToHrgn;

// Passes region calls on to GDI. A region from CreateRectRgn is the caller's to delete, until
// SetWindowRgn succeeds with it: from then on the system owns it. CombineRgn and GetWindowRgn
// write into a region that must already exist.
Hrgn CreateRectRgn(int left, int top, int right, int bottom) {
    return win32::FromNative<Hrgn>(::CreateRectRgn(left, top, right, bottom));
}

int CombineRgn(Hrgn dst, Hrgn a, Hrgn b, int mode) {
    return ::CombineRgn(ToHrgn(dst), ToHrgn(a), ToHrgn(b), mode);
}

bool DeleteObject(Hrgn r) { return ::DeleteObject(ToHrgn(r)) != FALSE; }

int SetWindowRgn(Hwnd h, Hrgn r, bool redraw) {
    return ::SetWindowRgn(win32::ToHwnd(h), ToHrgn(r), redraw);
}

int GetWindowRgn(Hwnd h, Hrgn into) { return ::GetWindowRgn(win32::ToHwnd(h), ToHrgn(into)); }

bool PtInRegion(Hrgn r, int x, int y) { return ::PtInRegion(ToHrgn(r), x, y) != FALSE; }

}  // namespace plat
