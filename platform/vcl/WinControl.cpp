// WinControl.cpp: TWinControl, its window and message dispatch.
//
// The object of a window is found through a table filled at WM_NCCREATE from
// the create parameter and emptied at WM_NCDESTROY.
#include "platform/vcl/Controls.h"

#include <exception>
#include <unordered_map>

#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"

namespace vcl {

namespace {

struct HwndHash {
    std::size_t operator()(plat::Hwnd h) const noexcept { return std::hash<std::uintptr_t>()(plat::Raw(h)); }
};

std::unordered_map<plat::Hwnd, TWinControl*, HwndHash>& Windows() {
    static std::unordered_map<plat::Hwnd, TWinControl*, HwndHash> windows;
    return windows;
}

// Ends a paint session on every path.
class PaintScope {
public:
    PaintScope(plat::Hwnd hwnd) : hwnd_(hwnd) { began_ = plat::BeginPaint(hwnd_, &session_); }
    ~PaintScope() {
        if (began_) plat::EndPaint(hwnd_, &session_);
    }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    bool Began() const { return began_; }
    plat::Hdc Dc() const { return session_.dc; }

private:
    plat::Hwnd hwnd_;
    plat::PaintSession session_{};
    bool began_ = false;
};

}  // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // What it owns goes while its window still exists (a plain delete has not
    // destroyed them yet); then its controls are let go; then the window.
    DestroyComponents();
    for (TControl* control : controls_) control->parent_ = nullptr;
    controls_.clear();
    DestroyHandle();
}

plat::Hwnd TWinControl::Handle() {
    if (handle_ == plat::kNoWindow) CreateHandle();
    return handle_;
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.ClassName = "TWinControl";
    Params.Style = plat::kWsChild | plat::kWsClipSiblings | (Visible() ? plat::kWsVisible : 0u);
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    if (Parent() == nullptr) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    Params.WndParent = Parent()->Handle();
}

void TWinControl::CreateHandle() {
    TCreateParams params;
    CreateParams(params);
    plat::RegisterWindowClass(params.ClassName.c_str(), &TWinControl::StaticWndProc);
    plat::Hwnd hwnd = plat::CreateWindowUtf8(params.ExStyle, params.ClassName.c_str(), params.Caption, params.Style,
                                             params.X, params.Y, params.Width, params.Height, params.WndParent, this);
    if (hwnd == plat::kNoWindow) throw EOutOfResources("Error creating window");
    handle_ = hwnd;
    Windows()[hwnd] = this;
    CreateWnd();
}

void TWinControl::DestroyHandle() {
    if (handle_ == plat::kNoWindow) return;
    plat::Hwnd hwnd = handle_;
    plat::DestroyWindow(hwnd);
    // WM_NCDESTROY has done this already, unless the window was gone before.
    Windows().erase(hwnd);
    handle_ = plat::kNoWindow;
}

plat::LResult TWinControl::StaticWndProc(plat::Hwnd hwnd, plat::Msg msg, plat::WParam wParam,
                                         plat::LParam lParam) {
    auto& windows = Windows();
    if (msg == plat::kWmNcCreate) {
        auto* control = static_cast<TWinControl*>(plat::CreateMessageUserData(lParam));
        if (control != nullptr) {
            windows[hwnd] = control;
            control->handle_ = hwnd;
        }
    }
    auto found = windows.find(hwnd);
    if (found == windows.end()) return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
    TWinControl* control = found->second;
    TMessage message{msg, wParam, lParam, 0};
    try {
        control->WndProc(message);
    } catch (const std::exception&) {
        Application->HandleException(control);
    }
    if (msg == plat::kWmNcDestroy) {
        windows.erase(hwnd);
        if (control->handle_ == hwnd) control->handle_ = plat::kNoWindow;
    }
    return message.Result;
}

void TWinControl::WndProc(TMessage& Message) {
    auto found = handlers_.find(Message.Msg);
    if (found != handlers_.end()) {
        // A copy: the handler may bind another in its place while it runs.
        TMessageHandler handler = found->second;
        handler(Message);
        return;
    }
    DefaultHandling(Message);
}

void TWinControl::BindMessage(plat::Msg msg, TMessageHandler handler) {
    if (handler)
        handlers_[msg] = std::move(handler);
    else
        handlers_.erase(msg);
}

void TWinControl::DefaultHandling(TMessage& Message) {
    switch (Message.Msg) {
        case plat::kWmPaint:
            Paint();
            Message.Result = 0;
            return;
        case plat::kWmEraseBkgnd:
            // WM_PAINT fills the background itself.
            Message.Result = 1;
            return;
        case plat::kWmSize:
        case plat::kWmMove:
            ReadBoundsFromWindow();
            if (Message.Msg == plat::kWmSize) AlignControls();
            break;
        default:
            break;
    }
    Message.Result = HandleAllocated() ? plat::DefWindowProcA(handle_, Message.Msg, Message.WParam, Message.LParam) : 0;
}

plat::LResult TWinControl::Perform(plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TWinControl::ReadBoundsFromWindow() {
    // Only a top-level window's rectangle is in the coordinates of its bounds.
    if (!HandleAllocated() || (static_cast<std::uint32_t>(plat::GetWindowLongA(handle_, plat::kGwlStyle)) & plat::kWsChild))
        return;
    plat::Rect r;
    if (!plat::GetWindowRect(handle_, &r)) return;
    StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::BoundsChanged(const plat::Rect& old) {
    (void)old;
    if (HandleAllocated())
        plat::SetWindowPos(handle_, plat::kNoWindow, Left(), Top(), Width(), Height(),
                           plat::kSwpNoZOrder | plat::kSwpNoActivate);
    AlignControls();
}

int TWinControl::ClientWidth() const {
    plat::Rect r;
    if (HandleAllocated() && plat::GetClientRect(handle_, &r)) return r.right - r.left;
    return Width();
}

int TWinControl::ClientHeight() const {
    plat::Rect r;
    if (HandleAllocated() && plat::GetClientRect(handle_, &r)) return r.bottom - r.top;
    return Height();
}

void TWinControl::SetVisible(bool value) {
    if (value == Visible()) return;
    TControl::SetVisible(value);
    if (HandleAllocated()) plat::ShowWindow(handle_, value ? plat::kSwShow : plat::kSwHide);
}

void TWinControl::SetParent(TWinControl* AParent) {
    if (AParent == Parent()) return;
    // The seam cannot move a window to another parent: the window is made
    // again, under the new parent, when it is next asked for.
    DestroyHandle();
    TControl::SetParent(AParent);
}

void TWinControl::SetColor(TColor value) {
    if (value == color_) return;
    color_ = value;
    Invalidate();
}

void TWinControl::Invalidate() {
    if (HandleAllocated()) plat::InvalidateRect(handle_, nullptr, true);
}

void TWinControl::AlignControls() {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        TControl* control = controls_[i];
        if (control->Align() == alClient) control->SetBounds(0, 0, ClientWidth(), ClientHeight());
    }
}

void TWinControl::PaintWindow(plat::Hdc dc) {
    plat::Rect client;
    if (!plat::GetClientRect(handle_, &client)) return;
    plat::FillRect(dc, client, ColorToRGB(color_));
}

void TWinControl::Paint() {
    PaintScope scope(handle_);
    if (!scope.Began()) return;
    PaintWindow(scope.Dc());
    // In the order they joined: later controls paint over earlier ones.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        auto* graphic = dynamic_cast<TGraphicControl*>(controls_[i]);
        if (graphic != nullptr && graphic->Visible()) graphic->Paint(scope.Dc());
    }
}

}  // namespace vcl
