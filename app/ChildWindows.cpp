// ChildWindows.cpp
#include "app/ChildWindows.h"

#include "app/OptInSearch.h"
#include "app/WindowFacts.h"

#include <string_view>

namespace {

// No desktop holds more windows than its handle table's 65,536: a walk this
// long has met siblings that change places under it, and is ended.
constexpr int kMostSiblings = 65536;

bool SameClassName(std::string_view a, std::string_view b) { return a.size() == b.size() && ClassBeginsWith(a, b); }

// Visits `first` and the siblings below it until `visit` returns false.
template <typename Visit>
void WalkSiblings(plat::Hwnd first, Visit visit) {
    plat::Hwnd w = first;
    for (int steps = 0; w != plat::kNoWindow && steps < kMostSiblings; ++steps) {
        if (!visit(w)) return;
        const plat::Hwnd next = plat::GetWindow(w, plat::kGwHwndNext);
        if (next == w) return;
        w = next;
    }
}

}  // namespace

std::vector<plat::Hwnd> ChildWindows(plat::Hwnd parent, const char* className) {
    std::vector<plat::Hwnd> out;
    if (className == nullptr) {
        WalkSiblings(plat::GetTopWindow(parent), [&](plat::Hwnd w) {
            out.push_back(w);
            return true;
        });
        return out;
    }
    // The first of the class is asked for by its name (a call with no previous
    // child, which Wine 10 answers): one call, however many siblings of other
    // classes lie above it.
    const plat::Hwnd first = plat::FindWindowExA(parent, plat::kNoWindow, className, nullptr);
    WalkSiblings(first, [&](plat::Hwnd w) {
        if (w == first || SameClassName(WindowClass(w), className)) out.push_back(w);
        return true;
    });
    return out;
}

plat::Hwnd FirstChildWindow(plat::Hwnd parent, const std::function<bool(plat::Hwnd)>& wanted) {
    plat::Hwnd found = plat::kNoWindow;
    WalkSiblings(plat::GetTopWindow(parent), [&](plat::Hwnd w) {
        if (wanted(w)) found = w;
        return found == plat::kNoWindow;
    });
    return found;
}
