// Input.cpp: the cursor, the screen and how the program was started.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>

namespace plat {

using sim::S;

bool GetCursorPos(Point* out) {
    auto& s = S();
    if (!out || s.failCursor) return false;
    *out = s.cursor;
    return true;
}

namespace {

// The rectangle around the primary screen and every other monitor.
Rect VirtualScreen() {
    Rect around{0, 0, S().screenWidth, S().screenHeight};
    for (std::size_t i = 1; i < S().monitors.size(); ++i) {
        const Rect& r = S().monitors[i].rect;
        around = {std::min(around.left, r.left), std::min(around.top, r.top), std::max(around.right, r.right),
                  std::max(around.bottom, r.bottom)};
    }
    return around;
}

}  // namespace

int GetSystemMetrics(int index) {
    if (index == kSmCxScreen) return S().screenWidth;
    if (index == kSmCyScreen) return S().screenHeight;
    if (index == kSmXVirtualScreen) return VirtualScreen().left;
    if (index == kSmYVirtualScreen) return VirtualScreen().top;
    if (index == kSmCxVirtualScreen) return VirtualScreen().right - VirtualScreen().left;
    if (index == kSmCyVirtualScreen) return VirtualScreen().bottom - VirtualScreen().top;
    // The system's DPI is the primary monitor's, as the system sees it at start.
    if (index == kSmCxSmIcon || index == kSmCySmIcon || index == kSmCxIcon || index == kSmCyIcon)
        return GetSystemMetricsForDpi(index, S().monitors[0].dpi);
    return 0;
}

int GetStartupShowCommand() { return S().startupShow; }

// The colours of the classic scheme; the sim has no themes.
Color GetSysColor(int index) {
    switch (index) {
        case kColorWindowText: return Rgb(0, 0, 0);
        case kColorBtnFace: return Rgb(240, 240, 240);
        default: return Rgb(255, 255, 255);
    }
}

}  // namespace plat
