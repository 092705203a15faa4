// WindowTree.cpp: the window model: finding windows, their tree and surfaces,
// and making and destroying them with the messages Windows sends meanwhile.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>

namespace sim {

// Keeps the map that owns the Window objects, and the handle lists that give their z-order: the
// top-level list, the message-only list and each parent's children. Handles are held rather than
// pointers, because a window procedure may destroy windows; after a message is sent, the handle is
// looked up again here, and null means the window is gone. Create enters a window in the map and
// in its list before sending it any message. DestroyTree sends WM_DESTROY from parent to children,
// then Free removes the children before their parent.
Window* State::Find(plat::Hwnd h) {
    auto it = windows.find(plat::Raw(h));
    return it == windows.end() ? nullptr : it->second.get();
}

const Window* State::Find(plat::Hwnd h) const {
    auto it = windows.find(plat::Raw(h));
    return it == windows.end() ? nullptr : it->second.get();
}

// The list that holds w's own handle. A child's parent must still be in the map, as the lookup is
// dereferenced unchecked; Free takes children out ahead of their parent for this.
std::vector<plat::Hwnd>& State::Siblings(const Window& w) {
    if (w.parent != plat::kNoWindow) return Find(w.parent)->children;
    return w.messageOnly ? messageOnly : topLevel;
}

// Climbs parents but not owners, so an owned pop-up is its own root. An unknown handle comes back
// unchanged.
plat::Hwnd State::Root(plat::Hwnd h) const {
    const Window* w = Find(h);
    while (w && w->parent != plat::kNoWindow) {
        h = w->parent;
        w = Find(h);
    }
    return h;
}

// A window's rect is relative to its parent, so the screen position is the sum up the chain: a
// child at (10, 20) in a top-level window at (100, 50) gives (110, 70).
plat::Point State::Origin(const Window& w) const {
    plat::Point p{w.rect.left, w.rect.top};
    for (const Window* p2 = Find(w.parent); p2; p2 = Find(p2->parent)) {
        p.x += p2->rect.left;
        p.y += p2->rect.top;
    }
    return p;
}

// A child whose own visible bit is set still counts as hidden while one of its ancestors is.
bool State::IsVisible(plat::Hwnd h) const {
    const Window* w = Find(h);
    if (!w || w->messageOnly) return false;
    for (; w; w = Find(w->parent)) {
        if (!w->Visible()) return false;
    }
    return true;
}

// Keeps the pixels that both sizes share. They are copied by coordinate because the row length
// changes: going from 4x3 to 6x2 keeps a 4x2 block and leaves columns 4 and 5 as kUnpainted.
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
    // A rectangle wholly outside the window adds nothing, not even its erase request.
    if (area.left >= area.right || area.top >= area.bottom) return;
    // Differs from Windows: the update area is kept as its bounding rectangle.
    if (w.update) {
        area.left = std::min(area.left, w.update->left);
        area.top = std::min(area.top, w.update->top);
        area.right = std::max(area.right, w.update->right);
        area.bottom = std::max(area.bottom, w.update->bottom);
    }
    // With (0, 0, 10, 10) pending, adding (20, 20, 30, 30) makes this (0, 0, 30, 30). One erase
    // request then holds for the whole merged area.
    w.update = area;
    w.eraseUpdate = w.eraseUpdate || erase;
}

void State::SetCaption(Window& w, std::string_view utf8) {
    w.captionAnsi = ToAnsiLossy(utf8);
}

// Answers kNoWindow when our class is not registered, the parent or owner does not exist, the
// procedure refuses creation, or the window is destroyed by its own creation messages.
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
    const bool messageOnlyWindow = parentOrOwner == plat::kHwndMessage;
    if (messageOnlyWindow) {
        // Neither parent nor owner of ours: a child of the system's message root.
    } else if (style & plat::kWsChild) {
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
    // The visible bit is held back so that the creation messages reach a window that is still
    // hidden; Show is called at the end if the bit was asked for.
    w->style = style & ~plat::kWsVisible;
    w->exStyle = exStyle;
    w->rect = rect;
    w->parent = parent;
    w->owner = owner;
    w->messageOnly = messageOnlyWindow;
    w->proc = proc;
    w->otherProc = std::move(otherProc);
    w->controlId = controlId;
    w->serial = ++serial;
    ResizeSurface(*w);
    windows.emplace(plat::Raw(h), std::move(w));
    if (messageOnlyWindow) {
        messageOnly.push_back(h);
    } else if (parent != plat::kNoWindow) {
        Find(parent)->children.push_back(h);  // children go below their siblings, in creation order
    } else {
        // Topmost windows stay ahead of all normal ones. With T1, T2, A, B in the list, a new
        // normal window goes between T2 and A, and a new topmost one before T1.
        auto firstNormal = std::find_if(topLevel.begin(), topLevel.end(),
                                        [&](plat::Hwnd t) { return !(Find(t)->exStyle & plat::kWsExTopMost); });
        topLevel.insert((exStyle & plat::kWsExTopMost) ? topLevel.begin() : firstNormal, h);
    }

    RunAs asProgram(*this, program);
    // Lives on this stack frame, so the pointer in lParam must not be kept after WM_NCCREATE and
    // WM_CREATE return.
    CreateParams params{userData};
    auto lp = reinterpret_cast<plat::LParam>(&params);
    if (!Call(h, plat::kWmNcCreate, 0, lp, false)) {
        // A window refused at WM_NCCREATE gets WM_NCDESTROY but no WM_DESTROY; one refused at
        // WM_CREATE goes through DestroyTree and gets both.
        if (Find(h)) Free(h);
        return plat::kNoWindow;
    }
    if (Find(h) && Call(h, plat::kWmCreate, 0, lp, false) == -1) {
        DestroyTree(h);
        return plat::kNoWindow;
    }
    if (Window* made = Find(h)) {
        // Both values are taken before WM_SIZE is sent, since its handler may destroy the window
        // and leave made dangling.
        plat::LParam size = plat::MakeLParam(made->Width(), made->Height());
        plat::LParam pos = plat::MakeLParam(made->rect.left, made->rect.top);
        Call(h, plat::kWmSize, 0, size, false);
        Call(h, plat::kWmMove, 0, pos, false);
    }
    if ((style & plat::kWsVisible) && !messageOnlyWindow && Find(h)) Show(h, plat::kSwShow);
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
    // A handler that destroys the same window again during its teardown stops here instead of
    // recursing.
    if (w->destroying) return true;
    w->destroying = true;
    w->style &= ~plat::kWsVisible;
    if (foreground == h) ActivateOther(h);
    // Owned windows go first. Differs from Windows: another program's owned
    // windows are not destroyed, they lose their owner.
    std::vector<plat::Hwnd> owned;
    // Collected first, because destroying a window removes it from topLevel and would upset this
    // loop.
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

// Marks each child as destroying too, so a handler that calls DestroyWindow on it gets true at
// once and Free is left to remove it. The child list is copied because handlers may change it.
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
    // Cleaning up follows WM_NCDESTROY, the last message, so timers set and messages posted by its
    // handler are removed as well.
    KillTimersOf(h);
    DropWindowRegion(*w);
    auto& siblings = Siblings(*w);
    std::erase(siblings, h);
    for (auto& [id, program] : programs) {
        std::erase_if(program.queue, [&](const plat::Message& m) { return m.hwnd == h; });
    }
    if (foreground == h) foreground = plat::kNoWindow;
    accProviders.erase(plat::Raw(h));
    // Destroys the Window object, so w is dead from here on.
    windows.erase(plat::Raw(h));
}

}  // namespace sim
