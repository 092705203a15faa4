// Monitors.cpp: monitors with a DPI each, and metrics at a DPI.
#include <algorithm>
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {

// Tells which monitor a window is on and which DPI that monitor has. MonitorFromWindow takes the
// rectangle of the window's root, compares it with each entry of the shared monitor list through
// MonitorRect, and returns a handle made from the winning index. GetDpiForMonitor goes the other
// way, from handle to entry, through FindMonitor. Entry 0 is built from the current screen size at
// each call, so its stored rect is not read here.
plat::Rect State::MonitorRect(std::size_t index) const {
    if (index == 0) return plat::Rect{0, 0, screenWidth, screenHeight};
    return monitors[index].rect;
}

namespace {

// Monitor handles are their index above a base, so that 0 stays "none".
constexpr std::uintptr_t kMonitorBase = 0x4D00;

plat::Hmonitor MonitorHandle(std::size_t index) { return plat::Hmonitor{kMonitorBase + index}; }

const Monitor* FindMonitor(plat::Hmonitor h) {
    const std::uintptr_t raw = plat::Raw(h);
    // With two monitors, 0x4D01 is entry 1, while 0x4D02 and anything below 0x4D00 give null.
    if (raw < kMonitorBase || raw - kMonitorBase >= S().monitors.size()) return nullptr;
    return &S().monitors[raw - kMonitorBase];
}

// Both sides must be checked before multiplying: rectangles apart in x and in y give two negative
// lengths, whose product would pass for an area. Touching edges count as 0.
long long Overlap(const plat::Rect& a, const plat::Rect& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The horizontal gap plus the vertical one, not the diagonal: 100 to the right and 50 below gives
// 150.
long long Distance(const plat::Rect& a, const plat::Rect& b) {
    const long long dx = std::max({0, b.left - a.right, a.left - b.right});
    const long long dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx + dy;
}

}  // namespace
}  // namespace sim

namespace plat {

using sim::S;

Hmonitor MonitorFromWindow(Hwnd window, std::uint32_t fallback) {
    const auto& s = S();
    Rect rect{};
    if (GetWindowRect(s.Root(window), &rect)) {
        std::size_t best = 0;
        long long bestArea = 0;
        for (std::size_t i = 0; i < s.monitors.size(); ++i) {
            const long long area = sim::Overlap(rect, s.MonitorRect(i));
            // A tie goes to the monitor added first (Windows documents none).
            if (area > bestArea) best = i, bestArea = area;
        }
        if (bestArea > 0) return sim::MonitorHandle(best);
        if (fallback == kMonitorDefaultToNearest) {
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < s.monitors.size(); ++i)
                if (sim::Distance(rect, s.MonitorRect(i)) < sim::Distance(rect, s.MonitorRect(nearest))) nearest = i;
            return sim::MonitorHandle(nearest);
        }
    }
    // Also reached when the window has no rectangle, where even kMonitorDefaultToNearest gives the
    // first monitor.
    return fallback == kMonitorDefaultToNull ? kNoMonitor : sim::MonitorHandle(0);
}

int GetDpiForMonitor(Hmonitor monitor) {
    const sim::Monitor* m = sim::FindMonitor(monitor);
    return m != nullptr ? m->dpi : 0;
}

// The icon sizes Windows gives at each scale it offers (16 at 100 %, 20 at
// 125 %, ... 48 at 300 %) are the 96-DPI ones scaled and rounded down.
int GetSystemMetricsForDpi(int index, int dpi) {
    if (dpi <= 0) return 0;
    switch (index) {
        case kSmCxIcon:
        case kSmCyIcon: return 32 * dpi / kDefaultDpi;
        case kSmCxSmIcon:
        case kSmCySmIcon: return 16 * dpi / kDefaultDpi;
        default: return GetSystemMetrics(index);
    }
}

}  // namespace plat
