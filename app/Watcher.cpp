// Watcher.cpp: Timer1Timer, the poll of the foreground window.
//
// Timer1 is a one-shot: the tick stops it first and re-arms it at the end, so
// the 100 ms run from the end of one tick to the next. A tick that finds a
// button leaves it stopped and hands over to Timer2 (the assent sequence).
//
// The tick also follows the settings file: a look at its stamp once its
// folders changed (SettingsFile), a new search of the window in front when the
// settings changed, and the error box for a broken file last of all, once the
// watcher is armed again, so that dialogs go on being answered while the box
// waits for the user.
#include "app/ButtonSearch.h"
#include "app/settings/SettingsFile.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/IdlePath.h"

namespace {
constexpr std::uint32_t kAssentDelay = 700;

// Our own windows are never answered: an error box of ours waits for the user.
bool IsOurs(plat::Hwnd window) {
    std::uint32_t process = 0;
    plat::GetWindowThreadProcessId(window, &process);
    return process == plat::GetCurrentProcessId();
}
}  // namespace

VENNIK_IDLE_PATH void TForm1::Timer1Timer(vcl::TObject* Sender) {
    (void)Sender;
    Timer1->SetInterval(0);
    // Whatever showed the mascot (the loop's first show at start-up), the
    // watcher hides it.
    SetVisible(false);
    // What was searched under other settings is searched again.
    if (settings_->Check(plat::GetTickCount())) LastForeground = plat::kNoWindow;
    SearchForeground();
    settings_->ReportProblems();
}

VENNIK_IDLE_PATH void TForm1::SearchForeground() {
    const plat::Hwnd foreground = plat::GetForegroundWindow();
    // A window is searched once, at the first tick that sees it in front.
    if (foreground == LastForeground) {
        ArmWatcher();
        return;
    }
    LastForeground = foreground;
    const WatchSettings& settings = settings_->Current();
    const plat::Hwnd button = IsOurs(foreground) || LeaveAlone(foreground, settings) != Leave::kNo
                                  ? plat::kNoWindow
                                  : FindAssentButton(foreground, settings);
    if (button != plat::kNoWindow) {
        TargetButton = button;
        NoteFound(foreground, button);
        pressPending_ = true;
        SetVisible(true);
        Form2->ShowBalloon(Left(), Top());
        Timer2->SetInterval(kAssentDelay);
        return;
    }
    ArmWatcher();
}

VENNIK_IDLE_PATH void TForm1::ArmWatcher() {
    if (!paused_) Timer1->SetInterval(kWatchInterval);
}
