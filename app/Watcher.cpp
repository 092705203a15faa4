// Watcher.cpp: TWatcher, from the tick that sees a window in front to the end
// of its assent, and what the commands and a pause do meanwhile.
//
// The tick also follows the settings file: a look at its stamp once its
// folders changed (SettingsFile), a new search of the window in front when the
// settings changed, and the error box for a broken file last of all, once the
// watcher is armed again, so that dialogs go on being answered while the box
// waits for the user.
#include "app/Watcher.h"

#include "app/ButtonSearch.h"
#include "app/Press.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/WindowFacts.h"
#include "app/settings/SettingsFile.h"
#include "platform/IdlePath.h"

plat::Hwnd LastForeground{};
plat::Hwnd TargetButton{};

namespace {

constexpr std::uint32_t kWatchInterval = 100;
constexpr std::uint32_t kAssentDelay = 700;
constexpr std::uint32_t kBeforePress = 100;
constexpr std::uint32_t kLinger = 1000;
constexpr std::uint32_t kAboutShown = 2000;

bool IsOursOrTheTaskbar(plat::Hwnd window) { return IsOurWindow(window) || WindowClass(window) == "Shell_TrayWnd"; }

// The top window of another program in z-order that the user sees: visible,
// not a tool window, not the taskbar. None when there is no such window.
plat::Hwnd WindowSeenInFront() {
    for (plat::Hwnd w = plat::FindWindowExA(plat::kNoWindow, plat::kNoWindow, nullptr, nullptr);
         w != plat::kNoWindow; w = plat::FindWindowExA(plat::kNoWindow, w, nullptr, nullptr)) {
        const auto exStyle = static_cast<std::uint32_t>(plat::GetWindowLongA(w, plat::kGwlExStyle));
        if (plat::IsWindowVisible(w) && (exStyle & plat::kWsExToolWindow) == 0 && !IsOursOrTheTaskbar(w)) return w;
    }
    return plat::kNoWindow;
}

}  // namespace

void TWatcher::Start() { ArmWatch(); }

// ---------------------------------------------------------------- watching

VENNIK_IDLE_PATH void TWatcher::Tick() {
    StopWatch();
    // Whatever showed the mascot (the loop's first show at start-up), the
    // watcher hides it.
    form_.SetVisible(false);
    SettingsFile& settings = form_.Settings();
    // What was searched under other settings is searched again.
    if (settings.Check(plat::GetTickCount())) LastForeground = plat::kNoWindow;
    Search();
    settings.ReportProblems();
}

VENNIK_IDLE_PATH void TWatcher::Search() {
    const plat::Hwnd foreground = plat::GetForegroundWindow();
    // A window is searched once, at the first tick that sees it in front.
    if (foreground == LastForeground) {
        ArmWatch();
        return;
    }
    LastForeground = foreground;
    const WatchSettings& settings = form_.Settings().Current();
    // Our own windows are never answered: an error box of ours waits for the user.
    const plat::Hwnd button = IsOurWindow(foreground) || LeaveAlone(foreground, settings) != Leave::kNo
                                  ? plat::kNoWindow
                                  : FindAssentButton(foreground, settings);
    if (button != plat::kNoWindow) {
        HandOver(foreground, button);
        return;
    }
    ArmWatch();
}

void TWatcher::HandOver(plat::Hwnd window, plat::Hwnd button) {
    TargetButton = button;
    // The desktop's own top-level buttons (no window in front) are their own dialog.
    targetDialog_ = window != plat::kNoWindow ? window : button;
    capture_.NoteFound(window, button, form_.Settings().Current());
    pressPending_ = true;
    form_.SetVisible(true);
    Form2->ShowBalloon(form_.Left(), form_.Top());
    form_.Timer2->SetInterval(kAssentDelay);
}

VENNIK_IDLE_PATH void TWatcher::ArmWatch() {
    if (!paused_) form_.Timer1->SetInterval(kWatchInterval);
}

VENNIK_IDLE_PATH void TWatcher::StopWatch() { form_.Timer1->SetInterval(0); }

// ---------------------------------------------------------------- the assent

void TWatcher::AssentDue() {
    form_.Timer2->SetInterval(0);
    {
        CommandScope scope(commandsRunning_);
        Form2->ShowPicture(Form2->Image2);
        // The paint messages are handled meanwhile: the picture is seen before the press.
        form_.Wait(kBeforePress);
        // Paused meanwhile: the press is not sent, and the windows have gone
        // (and if resumed meanwhile too, the watcher is armed below).
        if (pressPending_) {
            pressPending_ = false;
            const PressSent sent = PressButton(TargetButton);
            form_.Wait(kLinger);
            // What came of it shows by the linger's end: a dialog still there
            // was not closed by the press.
            const Outcome outcome = sent == PressSent::kGone ? Outcome::kGone
                                    : StillShown(targetDialog_) ? Outcome::kStayed
                                                                : Outcome::kPressed;
            HideAssent();
            // After the press, never before it: the record costs the press no time.
            capture_.Record(outcome, RecordFolder(), form_.Settings().Current().recordTitles);
        }
    }
    ArmWatch();
    if (capture_.FailureUntold()) capture_.ReportFailure(RecordFolder());
}

void TWatcher::HideAssent() {
    Form2->HideBalloon();
    Form2->Image2->SetVisible(false);
    form_.SetVisible(false);
}

std::string TWatcher::RecordFolder() const { return ::RecordFolder(form_.Settings().PortableInUse()); }

// ---------------------------------------------------------------- commands

void TWatcher::About() {
    StopWatch();
    {
        CommandScope scope(commandsRunning_);
        form_.SetVisible(true);
        Form2->ShowBalloon(form_.Left(), form_.Top());
        Form2->ShowPicture(Form2->Image1);
        form_.Wait(kAboutShown);
        Form2->HideBalloon();
        form_.SetVisible(false);
        Form2->Image1->SetVisible(false);
    }
    ArmWatch();
}

void TWatcher::SignOut() {
    StopWatch();
    form_.SetVisible(true);
    Form2->ShowBalloon(form_.Left(), form_.Top());
    Form2->ShowPicture(Form2->Image2);
    // The program agrees to the log-off and ends with it; nothing is restored.
    plat::ExitWindowsEx(plat::kEwxLogoff, 0);
}

// ---------------------------------------------------------------- pause

void TWatcher::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        StopWatch();
        if (pressPending_) {
            // Found but not yet pressed: never pressed, and nothing stays on screen.
            pressPending_ = false;
            form_.Timer2->SetInterval(0);
            HideAssent();
        }
    } else {
        // The click on the icon gave the foreground to the taskbar and then to
        // us; the window the user sees in front gets it back, and is searched
        // as a new one: it may have changed its buttons meanwhile.
        const plat::Hwnd front = plat::GetForegroundWindow();
        if (IsOursOrTheTaskbar(front)) {
            const plat::Hwnd seen = WindowSeenInFront();
            if (seen != plat::kNoWindow) plat::SetForegroundWindow(seen);
        }
        LastForeground = plat::kNoWindow;
        // A command running now arms the watcher as it ends.
        if (commandsRunning_ == 0) ArmWatch();
    }
    form_.ShowTrayState();
}
