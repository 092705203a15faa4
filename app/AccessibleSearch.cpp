// AccessibleSearch.cpp: the choice among a tree's elements.
#include "app/AccessibleSearch.h"

#include <cstdint>

#include "app/ButtonSearch.h"

namespace {

bool IsDialogRole(std::uint32_t role) { return role == plat::kRoleSystemDialog || role == plat::kRoleSystemAlert; }

constexpr std::uint32_t kHidden = plat::kStateSystemInvisible | plat::kStateSystemOffscreen;

struct Reach {
    bool shown = true;     // neither it nor an element above it is invisible or off the screen
    bool inDialog = false;  // it or an element above it is a dialog or an alert
};

bool CentreOn(const plat::Rect& r, const plat::Rect& screen) {
    if (r.right <= r.left || r.bottom <= r.top) return false;
    const int x = r.left + (r.right - r.left) / 2;
    const int y = r.top + (r.bottom - r.top) / 2;
    return x >= screen.left && x < screen.right && y >= screen.top && y < screen.bottom;
}

std::string Upper(std::string ansi) {
    if (!ansi.empty()) plat::CharUpperBuffA(ansi.data(), static_cast<std::uint32_t>(ansi.size()));
    return ansi;
}

}  // namespace

std::optional<std::size_t> ChooseAccessibleButton(const plat::AccSnapshot& snapshot,
                                                  const std::vector<std::string>& words, bool windowIsDialog,
                                                  const plat::Rect& screen) {
    const std::vector<plat::AccElement>& elements = snapshot.elements;
    // Parents come before their children, so one pass carries what lies above.
    std::vector<Reach> reach(elements.size());
    std::vector<std::size_t> candidates;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const plat::AccElement& e = elements[i];
        Reach above{true, windowIsDialog};
        if (e.parent >= 0 && static_cast<std::size_t>(e.parent) < i) above = reach[static_cast<std::size_t>(e.parent)];
        reach[i] = {above.shown && (e.state & kHidden) == 0, above.inDialog || IsDialogRole(e.role)};
        if (e.role != plat::kRoleSystemPushButton || !reach[i].shown || !above.inDialog) continue;
        if ((e.state & plat::kStateSystemUnavailable) != 0 || !e.hasLocation || !CentreOn(e.location, screen)) continue;
        candidates.push_back(i);
        // A caption takes part in the match with at most 255 bytes; so does a name.
        names.push_back(Upper(e.nameAnsi.substr(0, 255)));
    }
    for (const std::string& word : words) {
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            if (ContainsAtCharBoundary(names[c], word)) return candidates[c];
        }
    }
    return std::nullopt;
}

bool IsOwnedPopup(plat::Hwnd window) {
    const auto style = static_cast<std::uint32_t>(plat::GetWindowLongA(window, plat::kGwlStyle));
    // For a pop-up window, the parent Windows answers is its owner.
    return (style & plat::kWsPopup) != 0 && (style & plat::kWsChild) == 0 && plat::GetParent(window) != plat::kNoWindow;
}

plat::Rect VirtualScreen() {
    const int left = plat::GetSystemMetrics(plat::kSmXVirtualScreen);
    const int top = plat::GetSystemMetrics(plat::kSmYVirtualScreen);
    return {left, top, left + plat::GetSystemMetrics(plat::kSmCxVirtualScreen),
            top + plat::GetSystemMetrics(plat::kSmCyVirtualScreen)};
}
