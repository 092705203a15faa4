// Input.cpp: the cursor, the screen and how the program was started.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace plat {

using sim::S;

bool GetCursorPos(Point* out) {
    auto& s = S();
    if (!out || s.failCursor) return false;
    *out = s.cursor;
    return true;
}

int GetSystemMetrics(int index) {
    if (index == kSmCxScreen) return S().screenWidth;
    if (index == kSmCyScreen) return S().screenHeight;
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
