// Input.cpp: cursor, screen size and how the program was started.
#include "platform/win32/Win32Convert.h"

namespace plat {

bool GetCursorPos(Point* out) {
    POINT p{};
    if (!::GetCursorPos(&p)) return false;
    *out = Point{static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
    return true;
}

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

Color GetSysColor(int index) { return static_cast<Color>(::GetSysColor(index)); }

int GetStartupShowCommand() {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    return (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWDEFAULT;
}

}  // namespace plat
