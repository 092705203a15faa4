// WinControl.cpp: TWinControl, its window and message dispatch.
#include "platform/vcl/Controls.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Handles.h"

namespace vcl {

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
    handle_ = CreateObjectWindow(params, Unowned(this));
    CreateWnd();
}

void TWinControl::DestroyHandle() {
    if (handle_ == plat::kNoWindow) return;
    const plat::Hwnd hwnd = handle_;
    DestroyObjectWindow(hwnd);
    handle_ = plat::kNoWindow;
}

void TWinControl::WindowMessage(plat::Hwnd hwnd, TMessage& Message) {
    // Known from the first message on: handlers of the creation messages may ask.
    if (Message.Msg == plat::kWmNcCreate) handle_ = hwnd;
    WndProc(Message);
}

void TWinControl::WindowDestroyed(plat::Hwnd hwnd) {
    // Destroyed with its parent: no stale handle stays behind.
    if (handle_ == hwnd) handle_ = plat::kNoWindow;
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
    TPaintScope scope(handle_);
    if (!scope.Began()) return;
    PaintWindow(scope.Dc());
    // In the order they joined: later controls paint over earlier ones.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        auto* graphic = dynamic_cast<TGraphicControl*>(controls_[i]);
        if (graphic != nullptr && graphic->Visible()) graphic->Paint(scope.Dc());
    }
}

}  // namespace vcl
