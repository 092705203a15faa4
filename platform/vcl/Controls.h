// Controls.h: controls and windowed controls.
//   TControl         bounds, visibility, parent, alignment
//   TGraphicControl  a control without a window, painted by its parent
//   TWinControl      a control with a window, made on first demand
//
// A control joins its parent's list when its parent is set and leaves it when
// it is destroyed or re-parented. A parent does not own its controls (the
// owner does); destroying a parent detaches its controls.
//
// Windows of windowed controls: Handle() makes the window on first demand, the
// parent's window first. Messages go to WndProc; an exception that escapes a
// handler is shown in the application's error box and the window goes on.
// WM_NCDESTROY forgets the handle, so a window destroyed with its parent
// leaves no stale handle behind.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/WindowObjects.h"

namespace vcl {

using TMessageHandler = std::function<void(TMessage& Message)>;

// Only alNone and alClient are acted on; the other values are stored.
enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    // An alClient control inside a parent always takes the parent's client area.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // The client area's size; the whole control unless the window has a frame.
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);

    // Asks for the control's area to be painted again.
    virtual void Invalidate();

protected:
    // After the stored bounds changed through SetBounds; `old` holds the
    // previous ones (left, top, right, bottom in the parent's client area).
    virtual void BoundsChanged(const plat::Rect& old) { (void)old; }
    // Stores the bounds without acting on them (for bounds the window reports).
    void StoreBounds(int ALeft, int ATop, int AWidth, int AHeight);
    bool visible_ = true;

private:
    friend class TWinControl;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
};

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
    void SetVisible(bool value) override;
    void Invalidate() override;

    // Paints the control into its parent's paint DC, at its own Left and Top.
    virtual void Paint(plat::Hdc parentDc) = 0;

protected:
    void BoundsChanged(const plat::Rect& old) override;
};

// What a windowed control asks of its window.
using TCreateParams = TWindowSpec;

class TWinControl : public TControl, private TWindowObject {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The window, made on first demand (the parent's window first). A windowed
    // control that is not a form needs a parent: without one this raises
    // EInvalidOperation("Control '<Name>' has no parent window").
    plat::Hwnd Handle();
    bool HandleAllocated() const { return handle_ != plat::kNoWindow; }
    void HandleNeeded() { Handle(); }
    void DestroyHandle();

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

    TColor Color() const { return color_; }
    void SetColor(TColor value);

    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetVisible(bool value) override;
    void SetParent(TWinControl* AParent) override;
    void Invalidate() override;

    // Every message of the window comes here. The base calls the handler bound
    // to the message's number, or else DefaultHandling. A subclass may also
    // override WndProc, handle what it wants and pass the rest to the base.
    virtual void WndProc(TMessage& Message);
    // Binds a handler to one message number, in place of the class's own
    // handling of it; the handler may pass the message on with DefaultHandling.
    void BindMessage(plat::Msg msg, TMessageHandler handler);
    // The class's own handling of a message (painting, forms' close and
    // session messages); DefWindowProcA for everything else.
    virtual void DefaultHandling(TMessage& Message);

    // Hands a message straight to WndProc, window or not; returns its Result.
    plat::LResult Perform(plat::Msg msg, plat::WParam wParam, plat::LParam lParam);

protected:
    void BoundsChanged(const plat::Rect& old) override;
    virtual void CreateParams(TCreateParams& Params);
    // Called once the window exists.
    virtual void CreateWnd() {}
    // Paints the background of the client area; the base fills it with Color.
    virtual void PaintWindow(plat::Hdc dc);
    // Gives alClient controls the whole client area.
    void AlignControls();

private:
    friend class TControl;
    void CreateHandle();
    void WindowMessage(plat::Hwnd hwnd, TMessage& Message) override;
    TObject* FailureSender() override { return this; }
    void WindowDestroyed(plat::Hwnd hwnd) override;
    void Paint();
    void ReadBoundsFromWindow();

    plat::Hwnd handle_{};
    TColor color_ = clBtnFace;
    std::vector<TControl*> controls_;
    std::map<plat::Msg, TMessageHandler> handlers_;
};

}  // namespace vcl
