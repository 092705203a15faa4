// Unit1.h: TForm1, the mascot window: its definition, its components and the
// handlers the class library calls.
//
// The handlers are short: the watcher's life (the two timers, the commands
// that hold it, the pause) is TWatcher's (Watcher.h, whose header has its
// table of states and events), which reaches this window only through
// WatcherForm; the menu's other items go to app/controls/.
// Everything runs on the GUI thread, inside the class library's message loop.
// Waits handle pending messages, so any handler may run inside another's wait;
// nothing guards against that nesting.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "app/Watcher.h"
#include "app/WatcherForm.h"

#include "platform/Platform.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timer.h"

class SettingsFile;
class TFormRgn;
class TkqsTaskBarInfo;
class TTaskTray;

class TForm1 : public vcl::TForm, private WatcherForm {
public:
    explicit TForm1(vcl::TComponent* AOwner);
    ~TForm1() override;

    // Components, in the order of the definition.
    TFormRgn* FormRgn1 = nullptr;
    vcl::TTimer* Timer1 = nullptr;
    vcl::TTimer* Timer2 = nullptr;
    TkqsTaskBarInfo* kqsTaskBarInfo1 = nullptr;
    TTaskTray* TaskTray1 = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    vcl::TMenuItem* Windows1 = nullptr;
    vcl::TMenuItem* N1 = nullptr;
    vcl::TMenuItem* Pause1 = nullptr;
    vcl::TMenuItem* Record1 = nullptr;
    vcl::TMenuItem* Settings1 = nullptr;
    vcl::TMenuItem* Startup1 = nullptr;
    vcl::TMenuItem* N2 = nullptr;
    vcl::TMenuItem* About1 = nullptr;
    vcl::TMenuItem* close1 = nullptr;

    void FormCreate(vcl::TObject* Sender);
    void FormShow(vcl::TObject* Sender);
    void Timer1Timer(vcl::TObject* Sender);
    void Timer2Timer(vcl::TObject* Sender);
    void kqsTaskBarInfo1BarChange(vcl::TObject* Sender);
    void Windows1Click(vcl::TObject* Sender);
    void About1Click(vcl::TObject* Sender);
    void close1Click(vcl::TObject* Sender);
    void Pause1Click(vcl::TObject* Sender);
    void Record1Click(vcl::TObject* Sender);
    void Settings1Click(vcl::TObject* Sender);
    void Startup1Click(vcl::TObject* Sender);
    void PopupMenu1Popup(vcl::TObject* Sender);
    void TaskTray1DblClick(vcl::TObject* Seft, vcl::TMouseButton Button);

    // Paused, the watcher searches nothing and its timer is stopped; the icon
    // and its tip say so. A press not yet sent when the pause begins is never
    // sent. Resuming searches the window in front as a new one.
    bool Paused() const { return watcher_.Paused(); }
    void SetPaused(bool paused) { watcher_.SetPaused(paused); }
    // Whether the system's foreground events have been seen to come: the
    // watcher then waits for them rather than polling.
    bool ForegroundEventsCome() const { return watcher_.EventsCome(); }

    // Handles pending messages until more than Milliseconds have passed.
    void Wait(std::uint32_t Milliseconds) override;

    // The DPI of the taskbar's monitor as last read, and the drawn scale (in
    // percent) the windows take for it.
    int Dpi() const { return FDpi; }
    int Scale() const { return FScale; }
    // The taskbar monitor's DPI is now `dpi`: where the drawn scale changes,
    // both windows take its drawing, size and region and the mascot is placed
    // again; where the icon size changes, the tray icon is sent again.
    void TakeDpi(int dpi);

    // The settings file the watcher follows.
    SettingsFile& Settings() override { return *settings_; }

protected:
    void ReadDefinition(vcl::TFormReader& Reader) override;

private:
    // WatcherForm: the timers, the mascot, the balloon and its pictures, the tray.
    void SetWatchTimer(std::uint32_t ms) override;
    void SetAssentTimer(std::uint32_t ms) override;
    void SetMascotVisible(bool visible) override;
    void ShowBalloon() override;
    void HideBalloon() override;
    void ShowPicture(BalloonPicture picture) override;
    void HidePicture(BalloonPicture picture) override;
    // The icon and tip of the state, running or paused.
    void ShowTrayState(bool paused) override;
    plat::Hwnd AnswerWindow() override { return Handle(); }

    void WMSysCommand(vcl::TMessage& Message);
    void WMDpiChanged(vcl::TMessage& Message);
    void WMDisplayOrSettingChange(vcl::TMessage& Message);
    // The tray icon's ICO file for the current state.
    std::span<const std::uint8_t> TrayIco() const;

    // The pixel measure of 96 DPI at the drawn scale.
    int Px(int value) const;
    // The mascot's picture and window size at FScale (its region follows from
    // that picture: ShapeToPicture).
    void LoadMascot();

    int FDpi = plat::kDefaultDpi;
    int FScale = 100;

    std::unique_ptr<SettingsFile> settings_;
    TWatcher watcher_{*this};
};

extern TForm1* Form1;
