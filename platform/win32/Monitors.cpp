// Monitors.cpp: monitors, their DPI and metrics at a DPI.
//
// Vennik starts on Windows 7, which has one DPI for the whole screen and none
// of the per-monitor calls: those are looked up when first needed, and where
// they are missing the answer is the screen's own DPI.
#include "platform/win32/Win32Convert.h"

namespace plat {
namespace {

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: what the user's scale sets

template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// shcore.dll came with Windows 8.1; only the system's own copy is taken. It
// stays loaded for the program's life, as the system's own DLLs do.
GetDpiForMonitorFn DpiForMonitorCall() {
    static const GetDpiForMonitorFn call =
        Lookup<GetDpiForMonitorFn>(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32),
                                   "GetDpiForMonitor");
    return call;
}

// Windows 10 1607 and later.
GetSystemMetricsForDpiFn MetricsForDpiCall() {
    static const GetSystemMetricsForDpiFn call =
        Lookup<GetSystemMetricsForDpiFn>(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi");
    return call;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return kDefaultDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

}  // namespace

Hmonitor MonitorFromWindow(Hwnd window, std::uint32_t fallback) {
    return win32::FromNative<Hmonitor>(::MonitorFromWindow(win32::ToHwnd(window), fallback));
}

int GetDpiForMonitor(Hmonitor monitor) {
    HMONITOR native = win32::ToHmonitor(monitor);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (native == nullptr || !GetMonitorInfoW(native, &info)) return 0;
    if (const GetDpiForMonitorFn call = DpiForMonitorCall()) {
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(call(native, kEffectiveDpi, &x, &y)) && x > 0) return static_cast<int>(x);
    }
    return ScreenDpi();
}

int GetSystemMetricsForDpi(int index, int dpi) {
    if (const GetSystemMetricsForDpiFn call = MetricsForDpiCall()) return call(index, static_cast<UINT>(dpi));
    return ::GetSystemMetrics(index);
}

}  // namespace plat
