// ZOrder.cpp: z-order, showing, moving and activation.
//
// Differs from Windows: activation is the foreground window alone (no focus, no
// WM_ACTIVATEAPP/WM_NCACTIVATE); position changes send WM_MOVE/WM_SIZE directly
// instead of WM_WINDOWPOSCHANGED; there is no foreground lock.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>

namespace sim {
namespace {

// Keeps the front-to-back order of sibling windows and decides which top-level window is the
// foreground one. SetPos goes through Place and Show goes straight to BringToTop; both then pass
// activation on through SetForeground or ActivateOther. Sibling lists run front to back, with
// topmost windows ahead of normal ones among top-level windows. Call runs window code that may
// destroy windows, so a handle has to be looked up again with Find after it before its Window is
// used.
constexpr std::uintptr_t kHwndBottom = 1;
constexpr plat::WParam kWaInactive = 0;
constexpr plat::WParam kWaActive = 1;

}  // namespace

// The foreground is switched before either message goes out, so a handler that asks already sees
// the new window. The old window hears first, then the new one, and each message names the other
// window in its LParam. Each is looked up just before its call, since the handler before it may
// have destroyed it.
void State::SetForeground(plat::Hwnd h) {
    plat::Hwnd root = Root(h);
    // A message-only window is never in front.
    if (root == foreground || !Find(root) || Find(root)->messageOnly) return;
    plat::Hwnd old = foreground;
    foreground = root;
    if (Find(old)) Call(old, plat::kWmActivate, kWaInactive, static_cast<plat::LParam>(plat::Raw(root)), false);
    if (Find(root)) Call(root, plat::kWmActivate, kWaActive, static_cast<plat::LParam>(plat::Raw(old)), false);
    TellForegroundChanged(root);
}

// Differs from Windows in detail: the owner if visible, else the topmost visible
// window that could be activated, else nothing.
void State::ActivateOther(plat::Hwnd leaving) {
    const Window* lw = Find(leaving);
    plat::Hwnd next{};
    if (lw && lw->owner != plat::kNoWindow && IsVisible(lw->owner) && !Find(lw->owner)->destroying) {
        next = lw->owner;
    } else {
        // The list runs front to back, so the first window that passes the tests is the topmost
        // candidate.
        for (plat::Hwnd t : topLevel) {
            const Window* tw = Find(t);
            if (t == leaving || !tw->Visible() || tw->destroying) continue;
            if (tw->exStyle & plat::kWsExToolWindow) continue;
            if (tw->style & (plat::kWsDisabled | plat::kWsMinimize)) continue;
            next = t;
            break;
        }
    }
    if (next != plat::kNoWindow) {
        SetForeground(next);
        return;
    }
    // With no candidate the foreground becomes empty, and the old window is told with 0 as the
    // other window.
    plat::Hwnd old = foreground;
    foreground = plat::kNoWindow;
    if (Find(old)) Call(old, plat::kWmActivate, kWaInactive, 0, false);
}

void State::BringToTop(plat::Hwnd h) {
    Window* w = Find(h);
    if (!w) return;
    auto& siblings = Siblings(*w);
    std::erase(siblings, h);
    if (w->parent != plat::kNoWindow) {
        siblings.insert(siblings.begin(), h);
        return;
    }
    bool topmost = (w->exStyle & plat::kWsExTopMost) != 0;
    // A normal window goes behind the last topmost one: with T1, T2 topmost and N1, N2 normal,
    // raising N2 gives T1, T2, N2, N1.
    auto at = topmost ? siblings.begin()
                      : std::find_if(siblings.begin(), siblings.end(),
                                     [&](plat::Hwnd t) { return !(Find(t)->exStyle & plat::kWsExTopMost); });
    siblings.insert(at, h);
    // Owned windows stay above their owner.
    std::vector<plat::Hwnd> owned;
    // The owned windows are gathered first because moving them changes the list being walked. One
    // in the other band is left alone, so topmost and normal windows don't mix.
    for (plat::Hwnd t : siblings) {
        const Window* tw = Find(t);
        if (tw->owner == h && ((tw->exStyle & plat::kWsExTopMost) != 0) == topmost) owned.push_back(t);
    }
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        std::erase(siblings, *it);
        siblings.insert(std::find(siblings.begin(), siblings.end(), h), *it);
    }
}

// The caller must have checked that h exists. False means that `after` is no usable sibling, and
// nothing has changed then.
bool State::Place(plat::Hwnd h, plat::Hwnd after) {
    Window* w = Find(h);
    auto& siblings = Siblings(*w);
    std::uintptr_t raw = plat::Raw(after);
    bool child = w->parent != plat::kNoWindow;
    // Children have no topmost band, so for them both topmost requests simply mean the front.
    if (after == plat::kHwndTop || (child && (after == plat::kHwndTopMost || after == plat::kHwndNoTopMost))) {
        BringToTop(h);
    } else if (after == plat::kHwndTopMost) {
        w->exStyle |= plat::kWsExTopMost;
        BringToTop(h);
    } else if (after == plat::kHwndNoTopMost) {
        if (w->exStyle & plat::kWsExTopMost) {
            w->exStyle &= ~plat::kWsExTopMost;
            BringToTop(h);
        }
    } else if (raw == kHwndBottom) {
        // The mark has to go, or a topmost window would lie behind normal ones.
        w->exStyle &= ~plat::kWsExTopMost;
        std::erase(siblings, h);
        siblings.push_back(h);
    } else {
        const Window* a = Find(after);
        if (!a || a->parent != w->parent || after == h) return false;
        bool aTop = (a->exStyle & plat::kWsExTopMost) != 0;
        if (!child && !aTop) w->exStyle &= ~plat::kWsExTopMost;  // placed among normal windows: no longer topmost
        if (!child && aTop && !(w->exStyle & plat::kWsExTopMost)) {
            BringToTop(h);  // a normal window cannot go among the topmost ones
        } else {
            // Erasing comes before the search because it shifts positions. In A, B, C, placing C
            // after A gives A, C, B.
            std::erase(siblings, h);
            siblings.insert(std::find(siblings.begin(), siblings.end(), after) + 1, h);
        }
    }
    return true;
}

// The result is whether the window was visible before, not whether the call worked.
bool State::Show(plat::Hwnd h, int command) {
    Window* w = Find(h);
    // Differs from Windows, which sets the style of a message-only window it
    // can never show: here the call changes nothing.
    if (!w || w->messageOnly) return false;
    bool was = w->Visible();
    if (command == plat::kSwShowDefault) command = startupShow == plat::kSwShowDefault ? plat::kSwShowNormal : startupShow;
    bool topLevelWindow = w->parent == plat::kNoWindow;
    bool activate = false;
    bool toTop = topLevelWindow;
    std::uint32_t setStyle = 0;
    std::uint32_t clearStyle = 0;
    switch (command) {
        case plat::kSwHide:
            if (!was) return false;
            Call(h, plat::kWmShowWindow, 0, 0, false);
            if (!(w = Find(h))) return was;
            // Cleared before another window is activated, so handlers run by that find this one
            // already hidden.
            w->style &= ~plat::kWsVisible;
            if (foreground == h) ActivateOther(h);
            return was;
        case plat::kSwShowNormal:
        case plat::kSwRestore:
            clearStyle = plat::kWsMinimize | plat::kWsMaximize;
            activate = true;
            break;
        case plat::kSwShowMinimized:
            setStyle = plat::kWsMinimize;
            clearStyle = plat::kWsMaximize;
            activate = true;
            break;
        case plat::kSwShowMaximized:
            setStyle = plat::kWsMaximize;
            clearStyle = plat::kWsMinimize;
            activate = true;
            break;
        case plat::kSwShowNoActivate:
            clearStyle = plat::kWsMinimize | plat::kWsMaximize;
            break;
        case plat::kSwShow:
            if (was) return true;  // already shown: nothing happens, not even activation
            activate = true;
            break;
        case plat::kSwShowNa:
            if (was) return true;
            break;
        case plat::kSwMinimize:
        case plat::kSwShowMinNoActive:
            setStyle = plat::kWsMinimize;
            clearStyle = plat::kWsMaximize;
            toTop = false;
            break;
        default:
            return false;
    }
    w->style = (w->style & ~clearStyle) | setStyle;
    if ((setStyle & plat::kWsMaximize) && topLevelWindow) {
        w->rect = {0, 0, screenWidth, screenHeight};
        ResizeSurface(*w);
        Invalidate(*w, nullptr, true);
    }
    if (!was) {
        // Sent while the visible bit is still off; the bit is set only if the window survives its
        // handler.
        Call(h, plat::kWmShowWindow, 1, 0, false);
        if (!(w = Find(h))) return was;
        w->style |= plat::kWsVisible;
        Invalidate(*w, nullptr, true);
    }
    if (toTop) BringToTop(h);
    if (activate && topLevelWindow) SetForeground(h);
    // A minimized window doesn't keep the foreground, even if the line above has just given it.
    if ((setStyle & plat::kWsMinimize) && foreground == h) ActivateOther(h);
    return was;
}

bool State::SetPos(plat::Hwnd h, plat::Hwnd after, int x, int y, int cx, int cy, std::uint32_t flags) {
    Window* w = Find(h);
    if (!w) return false;
    // The z-order goes first, so a refused `after` leaves position, size and visibility untouched.
    if (!(flags & plat::kSwpNoZOrder) && !Place(h, after)) return false;
    plat::Rect r = w->rect;
    if (!(flags & plat::kSwpNoMove)) r = {x, y, x + r.right - r.left, y + r.bottom - r.top};
    // A negative size counts as zero: a cx of -5 makes right equal to left.
    if (!(flags & plat::kSwpNoSize)) r = {r.left, r.top, r.left + std::max(0, cx), r.top + std::max(0, cy)};
    bool moved = r.left != w->rect.left || r.top != w->rect.top;
    bool sized = r.right - r.left != w->Width() || r.bottom - r.top != w->Height();
    w->rect = r;
    if (sized) {
        ResizeSurface(*w);
        if (!(flags & plat::kSwpNoRedraw)) Invalidate(*w, nullptr, true);
    }
    if ((flags & plat::kSwpShowWindow) && !w->Visible() && !w->messageOnly) {
        w->style |= plat::kWsVisible;
        Invalidate(*w, nullptr, true);
    }
    if ((flags & plat::kSwpHideWindow) && w->Visible()) {
        w->style &= ~plat::kWsVisible;
        if (foreground == h) ActivateOther(h);
    }
    if (!(flags & plat::kSwpNoActivate) && w->parent == plat::kNoWindow && !w->messageOnly && w->Visible())
        SetForeground(h);
    // Sent last, when the rectangle, visibility and activation are settled. The values come from
    // the local r, and Find guards against a window destroyed by an earlier handler.
    if (moved && Find(h)) Call(h, plat::kWmMove, 0, plat::MakeLParam(r.left, r.top), false);
    if (sized && Find(h)) Call(h, plat::kWmSize, 0, plat::MakeLParam(r.right - r.left, r.bottom - r.top), false);
    return true;
}

}  // namespace sim
