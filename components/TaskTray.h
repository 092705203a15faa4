// TaskTray.h: the notification-area icon.
//   TTaskTray      a component that shows one icon in the notification area
//   TNotifyWindow  the callback window shared by every TTaskTray; turns the
//                  shell's callbacks into the component's mouse events and menus
//
// The unit keeps a list of the live components by identifier (TrayIconList) and
// one callback window (NotifyWindow). Errors are vcl::EInvalidOperation with the
// component's own Japanese texts.
//
// A restarted shell has forgotten every icon and says so with the registered
// message "TaskbarCreated", broadcast to top-level windows. The callback window
// is a child window and does not hear it, so a component whose icon is in the
// notification area listens through the application window (a hook on it); a
// registered icon is then added again as it was. A shell that refuses it may
// still be starting: the add is tried again every kReAddInterval ms, at most
// kReAddAttempts times in all; only the last refusal is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StringList.h"

class TNotifyWindow;

// Sender first (named as the unit always named it), then the button.
using TButtonDblClick = std::function<void(vcl::TObject* Seft, vcl::TMouseButton Button)>;

class TTaskTray : public vcl::TComponent {
public:
    // The owner must be a windowed control: it also owns and parents the
    // callback window.
    explicit TTaskTray(vcl::TComponent* AOwner);
    ~TTaskTray() override;

    vcl::TPopupMenu* PopupMenuL() const { return FPopupMenuL; }
    void SetPopupMenuL(vcl::TPopupMenu* Value);
    vcl::TPopupMenu* PopupMenuR() const { return FPopupMenuR; }
    void SetPopupMenuR(vcl::TPopupMenu* Value);
    // ANSI bytes of the system's code page.
    const std::string& TipString() const { return FTipString; }
    void SetTipString(std::string_view Value);
    vcl::TIcon* Icon() const { return FIcon.get(); }
    // Another icon: its image is copied. nullptr: the icon leaves the
    // notification area and the component is unregistered.
    void SetIcon(vcl::TIcon* Value);
    int IconID() const { return FIconID; }
    void SetIconID(int Value);
    bool Registered() const { return FRegistered; }
    void SetRegistered(bool Value);

    TButtonDblClick OnDblClick;
    vcl::TMouseMoveEvent OnMouseMove;
    vcl::TMouseEvent OnMouseDown;
    vcl::TMouseEvent OnMouseUp;

    virtual void DeleteIcon();
    virtual void UpdateIcon();

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    // Called by the callback window; X and Y are screen coordinates.
    virtual void DblClick(vcl::TMouseButton Button);
    virtual void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    virtual void MouseMove(int X, int Y);
    virtual void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);

    void IconChanged(vcl::TObject* Sender);

private:
    friend class TNotifyWindow;

    bool AppWindowHook(vcl::TMessage& Message);
    std::uintptr_t ReAddTimerId() const;
    void StopReAdding();
    void ShellRestarted();
    void TryReAdd();

    std::string FTipString;
    std::unique_ptr<vcl::TIcon> FIcon;
    int FIconID = 1;
    vcl::TPopupMenu* FPopupMenuL = nullptr;
    vcl::TPopupMenu* FPopupMenuR = nullptr;
    plat::NotifyIconRecord FIconData{};
    bool FRegistered = false;
    bool FAdded = false;
    bool FTipHeld = false;  // the shell holds a tip of ours: an empty one must be handed over to clear it
    bool FHooked = false;  // hears "TaskbarCreated" through the application window from the first add
    plat::Msg FTaskbarCreated = 0;   // 0: the name could not be registered
    int FReAddsLeft = 0;
};

class TNotifyWindow : public vcl::TWinControl {
public:
    explicit TNotifyWindow(vcl::TComponent* AOwner);
    ~TNotifyWindow() override;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    // wParam: the icon identifier; lParam: the mouse message.
    void WMTrayNotify(vcl::TMessage& Message);
};

// The unit's own state.
namespace TaskTray {

inline constexpr plat::Msg TrayCallbackMessage = plat::kWmUser + 102;  // $0466
// Adding the icon again after the shell restarted: at once, then on a timer.
inline constexpr std::uint32_t kReAddInterval = 1000;
inline constexpr int kReAddAttempts = 31;

// One entry per live TTaskTray, in order of creation: the identifier in
// decimal, with the component as its object. Lives as long as the program.
const vcl::TStringList& TrayIconList();
// The shared callback window; nullptr until the first registration needs it,
// and again once its owner has destroyed it.
TNotifyWindow* NotifyWindow();
// True while one callback is being dispatched.
bool InTrayMessage();

}  // namespace TaskTray
