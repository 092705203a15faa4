// Watcher.cpp: TWatcher, from the tick that sees a window in front to the end
// of its assent, and what the commands and a pause do meanwhile.
//
// The tick also follows the settings file: a look at its stamp once its
// folders changed (SettingsFile), a new search of the window in front when the
// settings changed, and the error box for a broken file last of all, once the
// watcher is armed again, so that dialogs go on being answered while the box
// waits for the user.
#include "app/Watcher.h"

#include "app/AccessibleSearch.h"
#include "app/ButtonSearch.h"
#include "app/Press.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/WindowFacts.h"
#include "app/settings/SettingsFile.h"
#include "platform/IdlePath.h"

#include <utility>

plat::Hwnd LastForeground{};
plat::Hwnd TargetButton{};

namespace {

constexpr std::uint32_t kWatchInterval = 100;
constexpr std::uint32_t kAssentDelay = 700;
constexpr std::uint32_t kBeforePress = 100;
constexpr std::uint32_t kLinger = 1000;
constexpr std::uint32_t kAboutShown = 2000;
// How long an accessible element's default action may take to return: as
// long as a sent button message may wait for its button.
constexpr std::uint32_t kAccessiblePressBoundMs = 1000;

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

TWatcher::~TWatcher() {
    // Requests still out when the program ends are let go: their answers,
    // should they come, find nothing waiting.
    for (plat::AccRequest r : {asking_, target_.snapshot}) {
        if (r != plat::kNoAccRequest) plat::AccRelease(r);
    }
}

void TWatcher::Start() {
    ourLevel_ = OurIntegrityLevel();
    ArmWatch();
}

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
    NewInFront(foreground);
    const WatchSettings& settings = form_.Settings().Current();
    // Our own windows are never answered: an error box of ours waits for the user.
    if (IsOurWindow(foreground) || LeaveAlone(foreground, settings) != Leave::kNo) {
        ArmWatch();
        return;
    }
    const plat::Hwnd button = FindAssentButton(foreground, settings);
    if (button != plat::kNoWindow && RunsWithMoreRights(foreground, ourLevel_)) {
        LeaveElevated(foreground, button);
        ArmWatch();
        if (capture_.FailureUntold()) capture_.ReportFailure(RecordFolder());
        return;
    }
    if (button != plat::kNoWindow) {
        HandOver(foreground, button);
        return;
    }
    // A program with more rights would refuse the ask as it refuses a press.
    if (settings.accessible && foreground != plat::kNoWindow && foreground != ranOut_ &&
        !RunsWithMoreRights(foreground, ourLevel_)) {
        Ask(foreground);
    }
    ArmWatch();
}

VENNIK_OFF_IDLE_PATH void TWatcher::NewInFront(plat::Hwnd window) {
    LastForeground = window;
    // An ask for the window before is of no use now.
    if (asking_ != plat::kNoAccRequest && askedWindow_ != window) {
        plat::AccRelease(asking_);
        asking_ = plat::kNoAccRequest;
    }
    if (ranOut_ != window) ranOut_ = plat::kNoWindow;
    if (elevatedNoted_ != window) elevatedNoted_ = plat::kNoWindow;
}

// Its program would refuse the press: the user learns from the record why
// nothing happened, once while the window stays in front.
VENNIK_OFF_IDLE_PATH void TWatcher::LeaveElevated(plat::Hwnd window, plat::Hwnd button) {
    if (elevatedNoted_ == window) return;
    elevatedNoted_ = window;
    const WatchSettings& settings = form_.Settings().Current();
    capture_.NoteFound(window, button, settings);
    capture_.Record(Outcome::kElevated, RecordFolder(), settings.recordTitles);
}

void TWatcher::Ask(plat::Hwnd window) {
    if (asking_ != plat::kNoAccRequest) return;  // the window's tree is being read already
    asking_ = plat::AccStartSnapshot(window, kAccessibleLimits, form_.Handle(), kWmAccessibleAnswer);
    askedWindow_ = window;
}

void TWatcher::AccessibleAnswered(plat::AccRequest request) {
    // A press's answer is read when the linger ends; a released request's is never posted.
    if (request == plat::kNoAccRequest || request != asking_) return;
    asking_ = plat::kNoAccRequest;
    const plat::Hwnd window = askedWindow_;
    plat::AccSnapshot snapshot;
    if (!plat::AccTakeSnapshot(request, &snapshot)) return;
    const plat::AccStatus status = snapshot.status;
    const bool ranOut = status == plat::AccStatus::kDepthLimit || status == plat::AccStatus::kElementLimit ||
                        status == plat::AccStatus::kTimeLimit || status == plat::AccStatus::kNotAnswering;
    if (ranOut) ranOut_ = window;
    const bool inFront = plat::GetForegroundWindow() == window && LastForeground == window;
    if (!inFront || paused_ || pressPending_ || commandsRunning_ > 0) {
        plat::AccRelease(request);
        // Busy with something else: the window is searched again once the watcher looks again.
        if (inFront && !paused_ && !ranOut) LastForeground = plat::kNoWindow;
        return;
    }
    // What a tree that ran out of its limits holds so far still counts; a
    // program that stopped answering cannot be pressed.
    const std::optional<std::size_t> chosen =
        status == plat::AccStatus::kNotAnswering
            ? std::nullopt
            : ChooseAccessibleButton(snapshot, form_.Settings().Current().words, IsOwnedPopup(window), VirtualScreen());
    if (!chosen) {
        plat::AccRelease(request);
        return;
    }
    // The tick that asked armed Timer1; the find stops it, as a find at a tick does.
    StopWatch();
    HandOverAccessible(window, request, *chosen, snapshot.elements[*chosen]);
}

void TWatcher::HandOver(plat::Hwnd window, plat::Hwnd button) {
    TargetButton = button;
    // The desktop's own top-level buttons (no window in front) are their own dialog.
    target_ = {window != plat::kNoWindow ? window : button};
    capture_.NoteFound(window, button, form_.Settings().Current());
    Show();
}

void TWatcher::HandOverAccessible(plat::Hwnd window, plat::AccRequest snapshot, std::size_t element,
                                  const plat::AccElement& button) {
    target_ = {window, snapshot, element};
    capture_.NoteFoundAccessible(window, button.nameUtf8, form_.Settings().Current());
    Show();
}

void TWatcher::Show() {
    pressPending_ = true;
    form_.SetVisible(true);
    Form2->ShowBalloon(form_.Left(), form_.Top());
    form_.Timer2->SetInterval(kAssentDelay);
}

void TWatcher::ReleaseTarget() {
    if (target_.snapshot != plat::kNoAccRequest) plat::AccRelease(target_.snapshot);
    target_.snapshot = plat::kNoAccRequest;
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
            const Outcome outcome = PressAndLinger();
            HideAssent();
            // After the press, never before it: the record costs the press no time.
            capture_.Record(outcome, RecordFolder(), form_.Settings().Current().recordTitles);
        }
    }
    ArmWatch();
    if (capture_.FailureUntold()) capture_.ReportFailure(RecordFolder());
}

// The press, then the linger; what came of it shows by the linger's end: a
// dialog still there was not closed by the press.
Outcome TWatcher::PressAndLinger() {
    // This press's own: whatever a handler inside the linger finds next is not it.
    const Target target = std::exchange(target_, Target{});
    plat::AccRequest press = plat::kNoAccRequest;
    bool gone = false;
    bool refused = false;
    if (target.snapshot != plat::kNoAccRequest) {
        // Its answer is read when the linger is over; the press never waits for it.
        press = plat::AccStartPress(target.snapshot, target.element, kAccessiblePressBoundMs, form_.Handle(),
                                    kWmAccessibleAnswer);
        gone = press == plat::kNoAccRequest;
    } else {
        const PressSent sent = PressButton(TargetButton);
        gone = sent == PressSent::kGone;
        refused = sent == PressSent::kRefused;
    }
    form_.Wait(kLinger);
    plat::AccPress answer = plat::AccPress::kPending;
    if (press != plat::kNoAccRequest) {
        plat::AccTakePress(press, &answer);
        plat::AccRelease(press);
    }
    if (target.snapshot != plat::kNoAccRequest) plat::AccRelease(target.snapshot);
    if (gone || answer == plat::AccPress::kGone) return Outcome::kGone;
    if (refused || answer == plat::AccPress::kRefused) return Outcome::kRefused;
    return StillShown(target.dialog) ? Outcome::kStayed : Outcome::kPressed;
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
            ReleaseTarget();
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
