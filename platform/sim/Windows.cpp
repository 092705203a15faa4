// Windows.cpp: windows, their tree and z-order, showing, activation.
//
// Differs from Windows: windows have no non-client area (the client rectangle is
// the whole window); activation is the foreground window alone (no focus, no
// WM_ACTIVATEAPP/WM_NCACTIVATE); position changes send WM_MOVE/WM_SIZE directly
// instead of WM_WINDOWPOSCHANGED; there is no foreground lock.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

constexpr std::uintptr_t kHwndBottom = 1;
constexpr plat::WParam kWaInactive = 0;
constexpr plat::WParam kWaActive = 1;
constexpr int kGwlId = -12;

struct CreateParams {
    void* userData = nullptr;
};

bool SameText(const char* a, const std::string& b) {
    return Upper(a) == Upper(b);
}

}  // namespace

Window* State::Find(plat::Hwnd h) {
    auto it = windows.find(plat::Raw(h));
    return it == windows.end() ? nullptr : it->second.get();
}

const Window* State::Find(plat::Hwnd h) const {
    auto it = windows.find(plat::Raw(h));
    return it == windows.end() ? nullptr : it->second.get();
}

std::vector<plat::Hwnd>& State::Siblings(const Window& w) {
    if (w.parent != plat::kNoWindow) return Find(w.parent)->children;
    return topLevel;
}

plat::Hwnd State::Root(plat::Hwnd h) const {
    const Window* w = Find(h);
    while (w && w->parent != plat::kNoWindow) {
        h = w->parent;
        w = Find(h);
    }
    return h;
}

plat::Point State::Origin(const Window& w) const {
    plat::Point p{w.rect.left, w.rect.top};
    for (const Window* p2 = Find(w.parent); p2; p2 = Find(p2->parent)) {
        p.x += p2->rect.left;
        p.y += p2->rect.top;
    }
    return p;
}

bool State::IsVisible(plat::Hwnd h) const {
    const Window* w = Find(h);
    if (!w) return false;
    for (; w; w = Find(w->parent)) {
        if (!w->Visible()) return false;
    }
    return true;
}

void State::ResizeSurface(Window& w) {
    int width = std::max(0, w.Width());
    int height = std::max(0, w.Height());
    std::vector<plat::Color> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kUnpainted);
    for (int y = 0; y < std::min(height, w.surfaceHeight); ++y) {
        for (int x = 0; x < std::min(width, w.surfaceWidth); ++x) {
            next[static_cast<std::size_t>(y) * width + x] = w.surface[static_cast<std::size_t>(y) * w.surfaceWidth + x];
        }
    }
    w.surface = std::move(next);
    w.surfaceWidth = width;
    w.surfaceHeight = height;
}

void State::Invalidate(Window& w, const plat::Rect* r, bool erase) {
    plat::Rect area{0, 0, w.Width(), w.Height()};
    if (r) {
        area.left = std::max(area.left, r->left);
        area.top = std::max(area.top, r->top);
        area.right = std::min(area.right, r->right);
        area.bottom = std::min(area.bottom, r->bottom);
    }
    if (area.left >= area.right || area.top >= area.bottom) return;
    // Differs from Windows: the update area is kept as its bounding rectangle.
    if (w.update) {
        area.left = std::min(area.left, w.update->left);
        area.top = std::min(area.top, w.update->top);
        area.right = std::max(area.right, w.update->right);
        area.bottom = std::max(area.bottom, w.update->bottom);
    }
    w.update = area;
    w.eraseUpdate = w.eraseUpdate || erase;
}

void State::SetCaption(Window& w, std::string_view utf8) {
    w.captionAnsi = ToAnsiLossy(utf8);
}

plat::Hwnd State::Create(ProgramId program, std::uint32_t exStyle, const std::string& className,
                         const std::string& captionAnsi, std::uint32_t style, plat::Rect rect,
                         plat::Hwnd parentOrOwner, void* userData, int controlId, Proc otherProc) {
    plat::WndProc proc = nullptr;
    if (program == kOurProgram) {
        auto it = classes.find(Upper(className));
        if (it == classes.end()) return plat::kNoWindow;
        proc = it->second;
    }
    plat::Hwnd parent{};
    plat::Hwnd owner{};
    if (style & plat::kWsChild) {
        if (!Find(parentOrOwner)) return plat::kNoWindow;
        parent = parentOrOwner;
    } else if (parentOrOwner != plat::kNoWindow) {
        if (!Find(parentOrOwner)) return plat::kNoWindow;
        owner = Root(parentOrOwner);  // an owner is always a top-level window
    }

    auto w = std::make_unique<Window>();
    plat::Hwnd h{NewHandle()};
    w->h = h;
    w->program = program;
    w->className = className;
    w->captionAnsi = captionAnsi;
    w->style = style & ~plat::kWsVisible;
    w->exStyle = exStyle;
    w->rect = rect;
    w->parent = parent;
    w->owner = owner;
    w->proc = proc;
    w->otherProc = std::move(otherProc);
    w->controlId = controlId;
    w->serial = ++serial;
    ResizeSurface(*w);
    windows.emplace(plat::Raw(h), std::move(w));
    if (parent != plat::kNoWindow) {
        Find(parent)->children.push_back(h);  // children go below their siblings, in creation order
    } else {
        auto firstNormal = std::find_if(topLevel.begin(), topLevel.end(),
                                        [&](plat::Hwnd t) { return !(Find(t)->exStyle & plat::kWsExTopMost); });
        topLevel.insert((exStyle & plat::kWsExTopMost) ? topLevel.begin() : firstNormal, h);
    }

    RunAs asProgram(*this, program);
    CreateParams params{userData};
    auto lp = reinterpret_cast<plat::LParam>(&params);
    if (!Call(h, plat::kWmNcCreate, 0, lp, false)) {
        if (Find(h)) Free(h);
        return plat::kNoWindow;
    }
    if (Find(h) && Call(h, plat::kWmCreate, 0, lp, false) == -1) {
        DestroyTree(h);
        return plat::kNoWindow;
    }
    if (Window* made = Find(h)) {
        plat::LParam size = plat::MakeLParam(made->Width(), made->Height());
        plat::LParam pos = plat::MakeLParam(made->rect.left, made->rect.top);
        Call(h, plat::kWmSize, 0, size, false);
        Call(h, plat::kWmMove, 0, pos, false);
    }
    if ((style & plat::kWsVisible) && Find(h)) Show(h, plat::kSwShow);
    return Find(h) ? h : plat::kNoWindow;
}

bool State::Destroy(plat::Hwnd h) {
    const Window* w = Find(h);
    // Windows refuses to destroy another thread's window.
    if (!w || w->program != current) return false;
    return DestroyTree(h);
}

bool State::DestroyTree(plat::Hwnd h) {
    Window* w = Find(h);
    if (!w) return false;
    if (w->destroying) return true;
    w->destroying = true;
    w->style &= ~plat::kWsVisible;
    if (foreground == h) ActivateOther(h);
    // Owned windows go first. Differs from Windows: another program's owned
    // windows are not destroyed, they lose their owner.
    std::vector<plat::Hwnd> owned;
    for (plat::Hwnd t : topLevel) {
        if (Find(t)->owner == h) owned.push_back(t);
    }
    ProgramId program = w->program;
    for (plat::Hwnd o : owned) {
        if (Window* ow = Find(o)) {
            if (ow->program == program) {
                DestroyTree(o);
            } else {
                ow->owner = plat::kNoWindow;
            }
        }
    }
    SendDestroy(h);
    if (Find(h)) Free(h);
    return true;
}

void State::SendDestroy(plat::Hwnd h) {
    Window* w = Find(h);
    if (!w) return;
    w->destroying = true;
    Call(h, plat::kWmDestroy, 0, 0, false);
    w = Find(h);
    if (!w) return;
    for (plat::Hwnd c : std::vector<plat::Hwnd>(w->children)) SendDestroy(c);
}

void State::Free(plat::Hwnd h) {
    Window* w = Find(h);
    if (!w) return;
    for (plat::Hwnd c : std::vector<plat::Hwnd>(w->children)) Free(c);
    Call(h, plat::kWmNcDestroy, 0, 0, false);
    w = Find(h);
    if (!w) return;
    KillTimersOf(h);
    DropWindowRegion(*w);
    auto& siblings = Siblings(*w);
    std::erase(siblings, h);
    for (auto& [id, program] : programs) {
        std::erase_if(program.queue, [&](const plat::Message& m) { return m.hwnd == h; });
    }
    if (foreground == h) foreground = plat::kNoWindow;
    windows.erase(plat::Raw(h));
}

void State::SetForeground(plat::Hwnd h) {
    plat::Hwnd root = Root(h);
    if (root == foreground || !Find(root)) return;
    plat::Hwnd old = foreground;
    foreground = root;
    if (Find(old)) Call(old, plat::kWmActivate, kWaInactive, static_cast<plat::LParam>(plat::Raw(root)), false);
    if (Find(root)) Call(root, plat::kWmActivate, kWaActive, static_cast<plat::LParam>(plat::Raw(old)), false);
}

// Differs from Windows in detail: the owner if visible, else the topmost visible
// window that could be activated, else nothing.
void State::ActivateOther(plat::Hwnd leaving) {
    const Window* lw = Find(leaving);
    plat::Hwnd next{};
    if (lw && lw->owner != plat::kNoWindow && IsVisible(lw->owner) && !Find(lw->owner)->destroying) {
        next = lw->owner;
    } else {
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
    auto at = topmost ? siblings.begin()
                      : std::find_if(siblings.begin(), siblings.end(),
                                     [&](plat::Hwnd t) { return !(Find(t)->exStyle & plat::kWsExTopMost); });
    siblings.insert(at, h);
    // Owned windows stay above their owner.
    std::vector<plat::Hwnd> owned;
    for (plat::Hwnd t : siblings) {
        const Window* tw = Find(t);
        if (tw->owner == h && ((tw->exStyle & plat::kWsExTopMost) != 0) == topmost) owned.push_back(t);
    }
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        std::erase(siblings, *it);
        siblings.insert(std::find(siblings.begin(), siblings.end(), h), *it);
    }
}

bool State::Place(plat::Hwnd h, plat::Hwnd after) {
    Window* w = Find(h);
    auto& siblings = Siblings(*w);
    std::uintptr_t raw = plat::Raw(after);
    bool child = w->parent != plat::kNoWindow;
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
            std::erase(siblings, h);
            siblings.insert(std::find(siblings.begin(), siblings.end(), after) + 1, h);
        }
    }
    return true;
}

bool State::Show(plat::Hwnd h, int command) {
    Window* w = Find(h);
    if (!w) return false;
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
        Call(h, plat::kWmShowWindow, 1, 0, false);
        if (!(w = Find(h))) return was;
        w->style |= plat::kWsVisible;
        Invalidate(*w, nullptr, true);
    }
    if (toTop) BringToTop(h);
    if (activate && topLevelWindow) SetForeground(h);
    if ((setStyle & plat::kWsMinimize) && foreground == h) ActivateOther(h);
    return was;
}

bool State::SetPos(plat::Hwnd h, plat::Hwnd after, int x, int y, int cx, int cy, std::uint32_t flags) {
    Window* w = Find(h);
    if (!w) return false;
    if (!(flags & plat::kSwpNoZOrder) && !Place(h, after)) return false;
    plat::Rect r = w->rect;
    if (!(flags & plat::kSwpNoMove)) r = {x, y, x + r.right - r.left, y + r.bottom - r.top};
    if (!(flags & plat::kSwpNoSize)) r = {r.left, r.top, r.left + std::max(0, cx), r.top + std::max(0, cy)};
    bool moved = r.left != w->rect.left || r.top != w->rect.top;
    bool sized = r.right - r.left != w->Width() || r.bottom - r.top != w->Height();
    w->rect = r;
    if (sized) {
        ResizeSurface(*w);
        if (!(flags & plat::kSwpNoRedraw)) Invalidate(*w, nullptr, true);
    }
    if ((flags & plat::kSwpShowWindow) && !w->Visible()) {
        w->style |= plat::kWsVisible;
        Invalidate(*w, nullptr, true);
    }
    if ((flags & plat::kSwpHideWindow) && w->Visible()) {
        w->style &= ~plat::kWsVisible;
        if (foreground == h) ActivateOther(h);
    }
    if (!(flags & plat::kSwpNoActivate) && w->parent == plat::kNoWindow && w->Visible()) SetForeground(h);
    if (moved && Find(h)) Call(h, plat::kWmMove, 0, plat::MakeLParam(r.left, r.top), false);
    if (sized && Find(h)) Call(h, plat::kWmSize, 0, plat::MakeLParam(r.right - r.left, r.bottom - r.top), false);
    return true;
}

}  // namespace sim

namespace plat {

using sim::S;

bool RegisterWindowClass(const char* className, WndProc proc) {
    if (!className || !*className || !proc) return false;
    S().classes.emplace(sim::Upper(className), proc);  // a second registration keeps the first
    return true;
}

Hwnd CreateWindowUtf8(std::uint32_t exStyle, const char* className, std::string_view captionUtf8,
                      std::uint32_t style, int x, int y, int width, int height, Hwnd parentOrOwner,
                      void* userData) {
    if (!className) return kNoWindow;
    auto& s = S();
    return s.Create(s.current, exStyle, className, sim::ToAnsiLossy(captionUtf8), style,
                    {x, y, x + std::max(0, width), y + std::max(0, height)}, parentOrOwner, userData, 0, {});
}

void* CreateMessageUserData(LParam createMessageLParam) {
    if (createMessageLParam == 0) return nullptr;
    return reinterpret_cast<const sim::CreateParams*>(createMessageLParam)->userData;
}

bool DestroyWindow(Hwnd h) { return S().Destroy(h); }

bool IsWindow(Hwnd h) { return S().Find(h) != nullptr; }

bool IsWindowVisible(Hwnd h) { return S().IsVisible(h); }

bool ShowWindow(Hwnd h, int command) { return S().Show(h, command); }

bool SetWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
    auto& s = S();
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
    GetWindowRect(h, &c.oldRect);
    // Logged before the call: messages it sends may make further calls.
    std::size_t at = s.windowChanges.size();
    s.windowChanges.push_back(c);
    bool ok = s.SetPos(h, insertAfter, x, y, cx, cy, flags);
    sim::WindowChange& logged = s.windowChanges[at];
    logged.ok = ok;
    GetWindowRect(h, &logged.newRect);
    return ok;
}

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
    return kNoWindow;
}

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
        w->exStyle = (v & ~kWsExTopMost) | (old & kWsExTopMost);  // only SetWindowPos changes topmost
    } else if (index == sim::kGwlId) {
        old = static_cast<std::uint32_t>(w->controlId);
        w->controlId = value;
    } else {
        return 0;
    }
    return static_cast<std::int32_t>(old);
}

bool SetWindowTextUtf8(Hwnd h, std::string_view captionUtf8) {
    sim::Window* w = S().Find(h);
    if (!w) return false;
    S().SetCaption(*w, captionUtf8);
    return true;
}

int GetWindowTextLengthA(Hwnd h) {
    const sim::Window* w = S().Find(h);
    return w ? static_cast<int>(w->captionAnsi.size()) : 0;
}

// Differs from Windows: no WM_GETTEXT is sent, and a cut may split a double-byte character.
int GetWindowTextA(Hwnd h, char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    // A copy: the hook may replace itself.
    if (auto hook = S().beforeCaptionRead) hook(h);
    const sim::Window* w = S().Find(h);
    if (!w) {
        buffer[0] = '\0';
        return 0;
    }
    int n = std::min(static_cast<int>(w->captionAnsi.size()), capacity - 1);
    std::memcpy(buffer, w->captionAnsi.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

Hwnd FindWindowExA(Hwnd parent, Hwnd after, const char* className, const char* title) {
    auto& s = S();
    const std::vector<Hwnd>* list = &s.topLevel;
    if (parent != kNoWindow) {
        const sim::Window* p = s.Find(parent);
        if (!p) return kNoWindow;
        list = &p->children;
    }
    auto it = list->begin();
    if (after != kNoWindow) {
        it = std::find(list->begin(), list->end(), after);
        if (it == list->end()) return kNoWindow;
        ++it;
    }
    for (; it != list->end(); ++it) {
        const sim::Window* w = s.Find(*it);
        if (className && !sim::SameText(className, w->className)) continue;
        if (title && !sim::SameText(title, w->captionAnsi)) continue;
        return *it;
    }
    return kNoWindow;
}

Hwnd FindWindowA(const char* className, const char* title) {
    return FindWindowExA(kNoWindow, kNoWindow, className, title);
}

Hwnd GetForegroundWindow() { return S().foreground; }

bool SetForegroundWindow(Hwnd h) {
    auto& s = S();
    if (!s.Find(h)) return false;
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
        case kWmNcCreate:
        case kWmQueryEndSession:
            return 1;
        case kWmClose:
            s.Destroy(h);
            return 0;
        case kWmSysCommand:
            if ((w & 0xFFF0u) == kScClose) s.Send(h, kWmClose, 0, 0);
            return 0;
        case kWmPaint: {
            PaintSession ps;
            if (BeginPaint(h, &ps)) EndPaint(h, &ps);
            return 0;
        }
        case kWmSetIcon: {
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
