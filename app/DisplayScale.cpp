// DisplayScale.cpp
#include "app/DisplayScale.h"

#include <cstdint>

int TaskbarDpi() {
    const plat::Hwnd bar = plat::FindWindowA("Shell_TrayWnd", nullptr);
    const int dpi = plat::GetDpiForMonitor(plat::MonitorFromWindow(bar, plat::kMonitorDefaultToPrimary));
    return dpi > 0 ? dpi : plat::kDefaultDpi;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;  // as Windows answers
    // Half the divisor is added to the magnitude and the sign put back last, so halves go away
    // from zero: MulDiv(-5, 1, 2) gives (5 + 1) / 2 = 3, then -3. The 64-bit product cannot
    // overflow for two 32-bit factors.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int DrawnDpi(int scale) { return MulDiv(plat::kDefaultDpi, scale, 100); }

int TrayIconSize(int dpi) { return plat::GetSystemMetricsForDpi(plat::kSmCxSmIcon, dpi); }
