// Unit1.h: TForm1, the mascot window and the home of the application's logic.
//
//   Unit1.cpp    the definition, FormCreate, FormShow, WMSysCommand, placement
//   Watcher.cpp  Timer1Timer: the poll of the foreground window
//   Assent.cpp   Timer2Timer, Wait and the three menu commands of old
//   Controls.cpp pause, the record of answers, the two files and start with Windows
//
// Everything runs on the GUI thread, inside the class library's message loop.
// Waits handle pending messages, so any handler may run inside another's wait;
// nothing guards against that nesting.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "app/controls/AnswerRecord.h"

#include "platform/Platform.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timer.h"

class SettingsFile;
class TFormRgn;
class TkqsTaskBarInfo;
class TTaskTray;

class TForm1 : public vcl::TForm {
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
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);

    // Handles pending messages until more than Milliseconds have passed.
    void Wait(std::uint32_t Milliseconds);

    // The DPI of the taskbar's monitor as last read, and the drawn scale (in
    // percent) the windows take for it.
    int Dpi() const { return FDpi; }
    int Scale() const { return FScale; }
    // The taskbar monitor's DPI is now `dpi`: where the drawn scale changes,
    // both windows take its drawing, size and region and the mascot is placed
    // again; where the icon size changes, the tray icon is sent again.
    void TakeDpi(int dpi);

    // The settings file the watcher follows (Watcher.cpp).
    SettingsFile& Settings() { return *settings_; }

protected:
    void ReadDefinition(vcl::TFormReader& Reader) override;

private:
    void WMSysCommand(vcl::TMessage& Message);
    void WMDpiChanged(vcl::TMessage& Message);
    void WMDisplayOrSettingChange(vcl::TMessage& Message);
    void SearchForeground();
    // Timer1 armed for the next tick, unless paused.
    void ArmWatcher();
    // What the search read of the window and button it found, for the record.
    void NoteFound(plat::Hwnd window, plat::Hwnd button);
    // The line of the press just sent; a failure is shown once, by ReportRecordFailure.
    void RecordPress(bool pressed);
    void ReportRecordFailure();
    // The icon and tip of the current state, running or paused.
    void ShowTrayState();
    // The tray icon's ICO file for the current state.
    std::span<const std::uint8_t> TrayIco() const;
    void HideAssent();

    // The pixel measure of 96 DPI at the drawn scale.
    int Px(int value) const;
    // The mascot's picture and window size at FScale; its region from that picture.
    void LoadMascot();
    void ShapeMascot();

    int FDpi = plat::kDefaultDpi;
    int FScale = 100;

    std::unique_ptr<SettingsFile> settings_;
    bool paused_ = false;
    bool pressPending_ = false;  // a button found and not yet pressed
    int commandsRunning_ = 0;    // the assent and the about command running: each arms Timer1 at its end
    std::optional<Answer> found_;
    bool recordFailed_ = false;
    bool recordFailureShown_ = false;
};

extern TForm1* Form1;

// The watcher's interval: Timer1 is armed with it by the watcher itself, the
// assent sequence and the about command.
inline constexpr std::uint32_t kWatchInterval = 100;

// The watcher's state: the foreground window seen at the previous tick, and the
// button chosen at the last successful search (read by the assent sequence).
extern plat::Hwnd LastForeground;
extern plat::Hwnd TargetButton;
