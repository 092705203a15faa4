// Windows.cpp: the window entry points of the seam: classes, windows, their
// state and captions.
//
// Differs from Windows: windows have no non-client area (the client rectangle is
// the whole window).
#include "platform/Platform.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/State.h"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

// Answers the window calls that programs make, mostly as argument checks in front of the state
// that S() returns. A bad handle gives a failure value such as false, 0 or kNoWindow. SetWindowPos
// and SetWindowLongA also log our program's calls in windowChanges, with the values before and
// after. FindWindowExA, GetTopWindow and GetWindow walk the same z-ordered lists, chosen by
// ChildrenOf. DefWindowProcA gives the answers a window procedure falls back on, and there a close
// request becomes a destroyed window.
constexpr int kGwlId = -12;

// Folds both sides with Upper, as the class table does for its keys. The first argument must not
// be null; FindWindowExA tests it beforehand.
bool SameText(const char* a, const std::string& b) {
    return Upper(a) == Upper(b);
}

// The children of parent in z-order, top first (0: the top-level windows;
// kHwndMessage: the message-only ones); null for an invalid parent.
const std::vector<plat::Hwnd>* ChildrenOf(const State& s, plat::Hwnd parent) {
    if (parent == plat::kNoWindow) return &s.topLevel;
    if (parent == plat::kHwndMessage) return &s.messageOnly;
    const Window* p = s.Find(parent);
    return p ? &p->children : nullptr;
}

}  // namespace
}  // namespace sim

namespace plat {

using sim::S;

// Create looks the class up under the same folded name. A repeated registration also answers true,
// although its procedure is not used.
bool RegisterWindowClass(const char* className, WndProc proc) {
    if (!className || !*className || !proc) return false;
    S().classes.emplace(sim::Upper(className), proc);  // a second registration keeps the first
    return true;
}

// Turns position and size into edges: x 10 and width 200 give a right edge of 210, while a
// negative width counts as 0 and gives 10. The window belongs to the program that is current at
// the call.
Hwnd CreateWindowUtf8(std::uint32_t exStyle, const char* className, std::string_view captionUtf8,
                      std::uint32_t style, int x, int y, int width, int height, Hwnd parentOrOwner,
                      void* userData) {
    if (!className) return kNoWindow;
    auto& s = S();
    return s.Create(s.current, exStyle, className, sim::ToAnsiLossy(captionUtf8), style,
                    {x, y, x + std::max(0, width), y + std::max(0, height)}, parentOrOwner, userData, 0, {});
}

// Call it only while WM_NCCREATE or WM_CREATE is being handled: the parameter points to a local
// variable of State::Create. The user data itself is handed on untouched.
void* CreateMessageUserData(LParam createMessageLParam) {
    if (createMessageLParam == 0) return nullptr;
    return reinterpret_cast<const sim::CreateParams*>(createMessageLParam)->userData;
}

bool DestroyWindow(Hwnd h) { return S().Destroy(h); }

bool IsWindow(Hwnd h) { return S().Find(h) != nullptr; }

bool IsWindowVisible(Hwnd h) { return S().IsVisible(h); }

// Looks at the window's own bit only; a disabled parent does not count.
bool IsWindowEnabled(Hwnd h) {
    const sim::Window* w = S().Find(h);
    return w && !(w->style & kWsDisabled);
}

bool ShowWindow(Hwnd h, int command) { return S().Show(h, command); }

bool SetWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
    auto& s = S();
    // Only our program's calls are logged; other programs go straight to the move.
    if (s.current != sim::kOurProgram) return s.SetPos(h, insertAfter, x, y, cx, cy, flags);
    sim::WindowChange c;
    c.call = sim::WindowChange::Call::SetWindowPos;
    c.hwnd = h;
    c.time = s.Now();
    c.insertAfter = insertAfter;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.flags = flags;
    // For an unknown handle this fails and leaves oldRect as it was; the call is still logged, so
    // failed attempts show up too.
    GetWindowRect(h, &c.oldRect);
    // Logged before the call: messages it sends may make further calls.
    std::size_t at = s.windowChanges.size();
    s.windowChanges.push_back(c);
    bool ok = s.SetPos(h, insertAfter, x, y, cx, cy, flags);
    // Found again by index, because calls nested in SetPos may have grown the vector and moved its
    // entries.
    sim::WindowChange& logged = s.windowChanges[at];
    logged.ok = ok;
    GetWindowRect(h, &logged.newRect);
    return ok;
}

// In screen coordinates, for child windows too, whereas Window::rect is relative to the parent.
bool GetWindowRect(Hwnd h, Rect* out) {
    auto& s = S();
    const sim::Window* w = s.Find(h);
    if (!w || !out) return false;
    Point o = s.Origin(*w);
    *out = {o.x, o.y, o.x + w->Width(), o.y + w->Height()};
    return true;
}

bool GetClientRect(Hwnd h, Rect* out) {
    const sim::Window* w = S().Find(h);
    if (!w || !out) return false;
    *out = {0, 0, w->Width(), w->Height()};
    return true;
}

// As Windows: a pop-up's "parent" is its owner.
Hwnd GetParent(Hwnd h) {
    const sim::Window* w = S().Find(h);
    if (!w) return kNoWindow;
    if (w->style & kWsChild) return w->parent;
    if (w->style & kWsPopup) return w->owner;
    // A window with neither style gets this answer even if it has an owner.
    return kNoWindow;
}

// 0 stands for an unknown window or index, but it can also be the real value.
std::int32_t GetWindowLongA(Hwnd h, int index) {
    const sim::Window* w = S().Find(h);
    if (!w) return 0;
    if (index == kGwlStyle) return static_cast<std::int32_t>(w->style);
    if (index == kGwlExStyle) return static_cast<std::int32_t>(w->exStyle);
    if (index == sim::kGwlId) return w->controlId;
    return 0;
}

// Differs from Windows: no WM_STYLECHANGING/WM_STYLECHANGED.
std::int32_t SetWindowLongA(Hwnd h, int index, std::int32_t value) {
    auto& s = S();
    sim::Window* w = s.Find(h);
    if (s.current == sim::kOurProgram) {
        sim::WindowChange c;
        c.call = sim::WindowChange::Call::SetWindowLong;
        c.hwnd = h;
        c.time = s.Now();
        c.index = index;
        c.oldValue = static_cast<std::uint32_t>(GetWindowLongA(h, index));
        c.newValue = static_cast<std::uint32_t>(value);
        // Settled before the change is made, since with a live window and one of these three
        // indexes nothing below can fail.
        c.ok = w && (index == kGwlStyle || index == kGwlExStyle || index == sim::kGwlId);
        s.windowChanges.push_back(c);
    }
    if (!w) return 0;
    auto v = static_cast<std::uint32_t>(value);
    std::uint32_t old = 0;
    if (index == kGwlStyle) {
        old = w->style;
        w->style = v;  // the visible bit changes without showing or hiding, as on Windows
    } else if (index == kGwlExStyle) {
        old = w->exStyle;
        // Create places windows in z-order by the topmost bit, so changing it here alone would
        // leave the bit and the list at odds. A value that adds or drops the bit has its other
        // bits stored and the old topmost bit kept.
        w->exStyle = (v & ~kWsExTopMost) | (old & kWsExTopMost);  // only SetWindowPos changes topmost
    } else if (index == sim::kGwlId) {
        old = static_cast<std::uint32_t>(w->controlId);
        w->controlId = value;
    } else {
        return 0;
    }
    return static_cast<std::int32_t>(old);
}

// Stores the caption in its ANSI form, which is what GetWindowTextA and title searches then see.
// No message is sent and nothing is invalidated.
bool SetWindowTextUtf8(Hwnd h, std::string_view captionUtf8) {
    sim::Window* w = S().Find(h);
    if (!w) return false;
    S().SetCaption(*w, captionUtf8);
    return true;
}

// Counts bytes, without the terminator. beforeCaptionRead is not run here, so the caption may
// still change before GetWindowTextA reads it.
int GetWindowTextLengthA(Hwnd h) {
    const sim::Window* w = S().Find(h);
    return w ? static_cast<int>(w->captionAnsi.size()) : 0;
}

// Differs from Windows: no WM_GETTEXT is sent, and a cut may split a double-byte character.
int GetWindowTextA(Hwnd h, char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    // A copy: the hook may replace itself.
    if (auto hook = S().beforeCaptionRead) hook(h);
    // Looked up only after the hook has run, since the hook may change the caption or destroy the
    // window.
    const sim::Window* w = S().Find(h);
    if (!w) {
        buffer[0] = '\0';
        return 0;
    }
    // The capacity includes the terminator: a 10-byte caption in a buffer of 8 gives 7 bytes and
    // returns 7, and a capacity of 1 gives an empty string.
    int n = std::min(static_cast<int>(w->captionAnsi.size()), capacity - 1);
    std::memcpy(buffer, w->captionAnsi.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

// Differs from Windows: the class name is given as the window was made, not as
// its class was registered (the letter case can differ).
int GetClassNameA(Hwnd h, char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    const sim::Window* w = S().Find(h);
    if (!w) {
        buffer[0] = '\0';
        return 0;
    }
    const int n = std::min(static_cast<int>(w->className.size()), capacity - 1);
    std::memcpy(buffer, w->className.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

// Searches one list from the top, or from just below after. A null className or title matches
// everything, and when both are given both must match. If after has left the list the answer is
// kNoWindow, the same as at the end, so a caller stepping through windows cannot tell the two
// apart.
Hwnd FindWindowExA(Hwnd parent, Hwnd after, const char* className, const char* title) {
    auto& s = S();
    const std::vector<Hwnd>* list = sim::ChildrenOf(s, parent);
    if (!list) return kNoWindow;
    auto it = list->begin();
    // While the stall is on, each continued search finds nothing and is counted; searches from the
    // top work as usual.
    if (after != kNoWindow && s.stallFindWindowAfter) {
        ++s.findWindowAfterStalls;
        return kNoWindow;
    }
    if (after != kNoWindow) {
        it = std::find(list->begin(), list->end(), after);
        if (it == list->end()) return kNoWindow;
        ++it;
    }
    for (; it != list->end(); ++it) {
        // Not checked for null: the lists hold only handles that are in the map, which Free
        // ensures by removing a window from both.
        const sim::Window* w = s.Find(*it);
        if (className && !sim::SameText(className, w->className)) continue;
        if (title && !sim::SameText(title, w->captionAnsi)) continue;
        return *it;
    }
    return kNoWindow;
}

// Searches top-level windows only, so children and message-only windows are not found.
Hwnd FindWindowA(const char* className, const char* title) {
    return FindWindowExA(kNoWindow, kNoWindow, className, title);
}

Hwnd GetTopWindow(Hwnd parent) {
    const std::vector<Hwnd>* list = sim::ChildrenOf(S(), parent);
    return !list || list->empty() ? kNoWindow : list->front();
}

// Differs from Windows: only kGwHwndNext is known; any other command answers 0.
Hwnd GetWindow(Hwnd h, unsigned command) {
    auto& s = S();
    const sim::Window* w = s.Find(h);
    if (!w || command != kGwHwndNext) return kNoWindow;
    // A message-only window has no parent either, so without this test it would be looked for
    // among the top-level windows.
    const std::vector<Hwnd>* list = sim::ChildrenOf(s, w->messageOnly ? kHwndMessage : w->parent);
    if (!list) return kNoWindow;
    const auto it = std::find(list->begin(), list->end(), h);
    return it == list->end() || it + 1 == list->end() ? kNoWindow : *(it + 1);
}

Hwnd GetForegroundWindow() { return S().foreground; }

bool SetForegroundWindow(Hwnd h) {
    auto& s = S();
    const sim::Window* w = s.Find(h);
    if (!w || w->messageOnly) return false;
    // A child handle brings its top-level window forward. An owned pop-up is its own root, so its
    // owner is not chosen in its place.
    Hwnd root = s.Root(h);
    s.BringToTop(root);
    s.SetForeground(root);
    return true;
}

bool InvalidateRect(Hwnd h, const Rect* rect, bool erase) {
    sim::Window* w = S().Find(h);
    if (!w) return false;  // differs from Windows: window 0 (all windows) is not supported
    S().Invalidate(*w, rect, erase);
    return true;
}

// Calls the procedure directly instead of queueing WM_PAINT. True only means that the window
// exists: a hidden one is not painted, and its update area stays pending.
bool UpdateWindow(Hwnd h) {
    auto& s = S();
    const sim::Window* w = s.Find(h);
    if (!w) return false;
    if (w->update && s.IsVisible(h)) s.Call(h, kWmPaint, 0, 0, false);
    return true;
}

LResult DefWindowProcA(Hwnd h, Msg m, WParam w, LParam l) {
    auto& s = S();
    sim::Window* win = s.Find(h);
    if (!win) return 0;
    switch (m) {
        // Create takes 0 from WM_NCCREATE as a refusal, so a procedure that passes the message on
        // needs 1 here. WM_CREATE falls to the default 0, which Create accepts.
        case kWmNcCreate:
        case kWmQueryEndSession:
            return 1;
        case kWmClose:
            // Takes effect only when the window belongs to the current program, as Destroy checks.
            s.Destroy(h);
            return 0;
        case kWmSysCommand:
            // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
            // still counts as 0xF060. Going through WM_CLOSE lets the window's procedure decline
            // to close.
            if ((w & 0xFFF0u) == kScClose) s.Send(h, kWmClose, 0, 0);
            return 0;
        case kWmPaint: {
            PaintSession ps;
            if (BeginPaint(h, &ps)) EndPaint(h, &ps);
            return 0;
        }
        case kWmSetIcon: {
            // Any kind other than kIconBig sets the small icon. The previous handle is returned
            // and not destroyed, so it is left to the caller.
            Hicon& slot = w == kIconBig ? win->iconBig : win->iconSmall;
            Hicon old = slot;
            slot = Hicon{static_cast<std::uintptr_t>(l)};
            return static_cast<LResult>(Raw(old));
        }
        default:
            return 0;
    }
}

}  // namespace plat

namespace sim {

// Switching the stall on or off does not reset the count of stalled searches.
void Desktop::StallFindWindowAfter(bool stall) { state_->stallFindWindowAfter = stall; }
int Desktop::FindWindowAfterStalls() const { return state_->findWindowAfterStalls; }

}  // namespace sim
