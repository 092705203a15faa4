// Regions.cpp: the region entry points of the seam, and window regions.
//
// A region given to a window belongs to the window: the program can no longer
// delete or combine it, and it goes away with the window or the next SetWindowRgn.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {

RegionObj* State::FindRegion(plat::Hrgn r) {
    auto it = regions.find(plat::Raw(r));
    return it == regions.end() ? nullptr : &it->second;
}

void State::DropWindowRegion(Window& w) {
    if (w.region != plat::kNoRegion) regions.erase(plat::Raw(w.region));
    w.region = plat::kNoRegion;
}

namespace {

// A region the program may use: live and not owned by a window. Differs from
// Windows, which lets some calls on a window's region through; the sim refuses
// them so that a use after hand-over shows.
RegionObj* Held(State& s, plat::Hrgn r) {
    RegionObj* o = s.FindRegion(r);
    return o && o->ownerWindow == plat::kNoWindow ? o : nullptr;
}

}  // namespace
}  // namespace sim

namespace plat {

using sim::S;

Hrgn CreateRectRgn(int left, int top, int right, int bottom) {
    auto& s = S();
    if (s.current == sim::kOurProgram) ++s.regionCalls.createRectRgn;
    if (s.failCreateRgn.Hit()) return kNoRegion;
    Hrgn h{sim::NewHandle()};
    s.regions[Raw(h)] = sim::RegionObj{sim::RegionSet::FromRect(left, top, right, bottom), kNoWindow};
    return h;
}

int CombineRgn(Hrgn dst, Hrgn a, Hrgn b, int mode) {
    auto& s = S();
    if (s.current == sim::kOurProgram) ++s.regionCalls.combineRgn;
    if (mode < kRgnAnd || mode > kRgnCopy) return kRegionError;
    sim::RegionObj* d = sim::Held(s, dst);
    sim::RegionObj* ra = sim::Held(s, a);
    sim::RegionObj* rb = mode == kRgnCopy ? ra : sim::Held(s, b);
    if (!d || !ra || !rb) return kRegionError;
    if (s.failCombineRgn.Hit()) return kRegionError;
    d->set = sim::RegionSet::Combine(ra->set, rb->set, mode);
    return d->set.Kind();
}

bool DeleteObject(Hrgn r) {
    auto& s = S();
    if (!sim::Held(s, r)) {
        const sim::RegionObj* o = s.FindRegion(r);
        if (o && o->ownerWindow != kNoWindow) ++s.refusedRegionDeletes;
        return false;
    }
    s.regions.erase(Raw(r));
    return true;
}

int SetWindowRgn(Hwnd h, Hrgn r, bool redraw) {
    auto& s = S();
    if (s.current == sim::kOurProgram) ++s.regionCalls.setWindowRgn;
    sim::Window* w = s.Find(h);
    bool injected = s.failSetWindowRgn.Hit();
    // Windows refuses to set the region of another process's window.
    if (!w || w->program != s.current || injected || w->refuseRegion) return 0;
    if (r != kNoRegion && !sim::Held(s, r)) return 0;
    s.DropWindowRegion(*w);
    w->region = r;
    if (r != kNoRegion) s.regions[Raw(r)].ownerWindow = h;
    if (redraw && w->Visible()) s.Invalidate(*w, nullptr, true);
    return 1;
}

int GetWindowRgn(Hwnd h, Hrgn into) {
    auto& s = S();
    const sim::Window* w = s.Find(h);
    sim::RegionObj* target = sim::Held(s, into);
    if (!w || !target || w->region == kNoRegion) return kRegionError;
    target->set = s.regions[Raw(w->region)].set;
    return target->set.Kind();
}

bool PtInRegion(Hrgn r, int x, int y) {
    const sim::RegionObj* o = S().FindRegion(r);
    return o && o->set.Contains(x, y);
}

}  // namespace plat
