// Printers.h: how the simulated desktop's values read in a failed expectation.
// One place, so every test prints a leak or a rectangle the same way.
#pragma once

#include <ostream>

#include "platform/Platform.h"
#include "platform/sim/Desktop.h"

namespace plat {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
}  // namespace plat

namespace sim {
inline void PrintTo(const HandleCounts& c, std::ostream* os) {
    *os << "{windows " << c.windows << ", regions " << c.regions << ", windowRegions " << c.windowRegions
        << ", bitmaps " << c.bitmaps << ", dcs " << c.dcs << ", icons " << c.icons << ", menus " << c.menus
        << ", timers " << c.timers << ", kernelObjects " << c.kernelObjects
        << ", accessibleRequests " << c.accessibleRequests << ", winEventHooks " << c.winEventHooks << "}";
}
}  // namespace sim
