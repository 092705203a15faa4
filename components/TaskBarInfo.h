// TaskBarInfo.h: TkqsTaskBarInfo, the taskbar's rectangle, edge and state, and
// a notice whenever the shell reports that the taskbar moved or changed state.
//
// The component registers a hidden window of its own with the shell as an app
// bar, only to hear the shell's notifications: it never asks for an edge or a
// position and never reserves screen space. The values are read when the
// component is made and at every state-change or position-change notification;
// OnBarChange fires only for those notifications and when a restarted shell
// announces itself ("TaskbarCreated"): the component then registers with the
// new shell and finds its taskbar again. Values the component computes accept
// an assignment and ignore it.
//
// Also here: TkqsBarPosition, TkqsBarRect and SetWindowStyleBits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Handles.h"

// The screen edge the taskbar is on.
enum TkqsBarPosition : std::uint8_t { abeBottom = 0, abeLeft = 1, abeRight = 2, abeTop = 3 };

// The message number the shell is given at registration for its notifications.
inline constexpr plat::Msg BarCallbackMessage = 1136;

// A rectangle in screen pixels, fields in the platform's RECT order.
class TkqsBarRect : public vcl::TObject {
public:
    std::int32_t Left() const { return FLeft; }
    void SetLeft(std::int32_t Value) { FLeft = Value; }
    std::int32_t Right() const { return FRight; }
    void SetRight(std::int32_t Value) { FRight = Value; }
    std::int32_t Top() const { return FTop; }
    void SetTop(std::int32_t Value) { FTop = Value; }
    std::int32_t Bottom() const { return FBottom; }
    void SetBottom(std::int32_t Value) { FBottom = Value; }

private:
    std::int32_t FLeft = 0;
    std::int32_t FTop = 0;
    std::int32_t FRight = 0;
    std::int32_t FBottom = 0;
};

// Changes the window's style value at index (GWL_STYLE or GWL_EXSTYLE): the
// bits of clearBits go, then the bits of setBits come (a bit in both ends set).
// Writes only a changed value; then, when extraFlags is not 0, lets the frame
// catch up with SetWindowPos(extraFlags + no size, move, z-order, activation).
// True when the value changed.
bool SetWindowStyleBits(plat::Hwnd window, std::int32_t index, std::uint32_t clearBits,
                        std::uint32_t setBits, std::uint32_t extraFlags);

class TkqsTaskBarInfo : public vcl::TComponent {
public:
    explicit TkqsTaskBarInfo(vcl::TComponent* AOwner);
    ~TkqsTaskBarInfo() override;

    // The class name of the taskbar window. An empty name becomes
    // "Shell_TrayWnd". Every assignment looks the window up again and does
    // nothing else: the values stay until the next update.
    const std::string& WindowName() const { return FWindowName; }
    void SetWindowName(const std::string& Value);

    // The rectangle object stays the component's.
    TkqsBarRect* BarRect() const { return FBarRect.get(); }
    std::int32_t BarHeight() const { return FBarHeight; }
    void SetBarHeight(std::int32_t) {}
    std::int32_t BarWidth() const { return FBarWidth; }
    void SetBarWidth(std::int32_t) {}
    bool BarFound() const { return FBarFound; }
    void SetBarFound(bool) {}
    // Height or width exactly 4: what an auto-hide taskbar shrinks to.
    bool BarHidden() const { return FBarHidden; }
    void SetBarHidden(bool) {}
    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool) {}
    bool AlwaysOnTop() const { return FAlwaysOnTop; }
    void SetAlwaysOnTop(bool) {}
    TkqsBarPosition BarPosition() const { return FBarPosition; }
    void SetBarPosition(TkqsBarPosition) {}

    // Re-reads rectangle, state and edge; fires nothing.
    void UpdateBarInfo();
    // UpdateBarInfo, then OnBarChange(this) when assigned.
    void DoBarChange();
    // Every message of the registered window arrives here.
    plat::LResult BarWndProc(plat::Msg Msg, plat::WParam WParam, plat::LParam LParam);

    // The window found for WindowName (0 when none) and the registered window.
    plat::Hwnd TrayWnd() const { return FTrayWnd; }
    plat::Hwnd BarWnd() const { return FBarWnd.Get(); }

private:
    std::string FWindowName;
    plat::Hwnd FTrayWnd{};
    bool FBarFound = false;
    std::unique_ptr<TkqsBarRect> FBarRect;
    std::int32_t FBarHeight = 0;
    std::int32_t FBarWidth = 0;
    bool FAutoHide = false;
    bool FAlwaysOnTop = false;
    bool FBarHidden = false;
    TkqsBarPosition FBarPosition = abeBottom;
    vcl::TOwnedUtilityWindow FBarWnd;
    plat::Msg FTaskbarCreated = 0;  // 0: the name could not be registered

    void RegisterAppBar();
    void ShellRestarted();

public:
    // Called after each update a shell notification caused; Sender is the component.
    vcl::TNotifyEvent OnBarChange;
};
