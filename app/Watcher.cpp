// Watcher.cpp: TWatcher, from the tick that sees a window in front to the end
// of its assent, and what the commands, a pause and the settings do meanwhile.
//
// The tick also follows the settings file: a look at its stamp once its
// folders changed (SettingsFile), a new search of the window in front when the
// settings changed, and the error box for a broken file last of all, once the
// watcher is armed again, so that dialogs go on being answered while the box
// waits for the user.
#include "app/Watcher.h"

#include "app/AccessibleSearch.h"
#include "app/ButtonSearch.h"
#include "app/ChildWindows.h"
#include "app/Press.h"
#include "app/WatcherForm.h"
#include "app/WindowFacts.h"
#include "app/settings/SettingsFile.h"
#include "platform/IdlePath.h"

#include <utility>

namespace {

constexpr std::uint32_t kWatchInterval = 100;
// From a foreground event to the tick that searches.
constexpr std::uint32_t kAfterEvent = 20;
// How many looks a window told of gets to be seen in front, at most.
constexpr int kLooksForTheTold = 5;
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
    return FirstChildWindow(plat::kNoWindow, [](plat::Hwnd w) {
        const auto exStyle = static_cast<std::uint32_t>(plat::GetWindowLongA(w, plat::kGwlExStyle));
        return plat::IsWindowVisible(w) && (exStyle & plat::kWsExToolWindow) == 0 && !IsOursOrTheTaskbar(w);
    });
}

// The element of a finished snapshot the settings would press now.
std::optional<std::size_t> ChooseIn(const plat::AccSnapshot& snapshot, plat::Hwnd window,
                                    const WatchSettings& settings) {
    // A program that stopped answering cannot be pressed.
    if (snapshot.status == plat::AccStatus::kNotAnswering) return std::nullopt;
    return ChooseAccessibleButton(snapshot, settings.words, IsOwnedPopup(window), VirtualScreen());
}

}  // namespace

TWatcher::~TWatcher() {
    // Requests still out when the program ends are let go: their answers,
    // should they come, find nothing waiting.
    if (ask_) plat::AccRelease(ask_->request);
    // The target goes with the watcher: only its snapshot is let go here.
    if (target_) ReleaseSnapshotOf(*target_);
}

void TWatcher::Start() {
    ourLevel_ = OurIntegrityLevel();
    // Refused or never delivered, the watcher polls as it always did.
    foregroundHook_.Reset(plat::SetForegroundEventHook(form_.AnswerWindow(), kWmForegroundChanged));
    // A change of the settings file at rest needs a tick to be looked at.
    form_.Settings().SetOnChangeReported([this] {
        if (watching_) ArmWatch();
    });
    ArmWatch();
}

// ---------------------------------------------------------------- the system's events

VENNIK_IDLE_PATH void TWatcher::ForegroundChanged(plat::Hwnd window) {
    // The rule for which world this is: events count once one has named the
    // window that our own look finds in front. Under Wine 8 none ever comes,
    // and a refused hook sends none: the watcher polls on.
    if (!eventsCome_ && window != plat::kNoWindow && window == plat::GetForegroundWindow()) eventsCome_ = true;
    // Watching or asking: a tick soon, once the change is over (handing
    // over, held or paused: the end of that arms Timer1 as ever). The look
    // waits a little: a window searched while it is still being activated
    // can lose its activation (Wine 10's message boxes then stay inactive
    // and unanswered). In a burst of changes the timer is armed once, and the
    // tick searches the window in front by then. The system may tell of a
    // window before GetForegroundWindow names it (Wine 10 does): until it is
    // seen in front, each look is followed by another, up to five. A window
    // gone before its event, with one in front that was searched already,
    // costs nothing.
    if (!plat::IsWindow(window) && plat::GetForegroundWindow() == lastForeground_) return;
    told_ = window;
    looksForTheTold_ = 0;
    if (!watching_) return;
    eventLook_ = true;
    form_.SetWatchTimer(kAfterEvent);
}

// ---------------------------------------------------------------- the settings

VENNIK_IDLE_PATH void TWatcher::LookAtSettings() {
    if (!form_.Settings().Check(plat::GetTickCount())) return;
    // A press the new settings would choose as well goes on: its window has
    // just been searched under them.
    if (target_ && StillWanted(*target_)) return;
    // What was searched under other settings is searched again.
    lastForeground_ = plat::kNoWindow;
    if (target_) {
        // As a pause drops it: never pressed, and nothing stays on screen.
        form_.SetAssentTimer(0);
        DropTarget();
        HideAssent();
    }
}

// Whether the settings in force would still press the target: its window not
// left alone, and its button the one a search of it would choose now.
VENNIK_OFF_IDLE_PATH bool TWatcher::StillWanted(const Target& target) const {
    const WatchSettings& settings = form_.Settings().Current();
    if (const auto* window = std::get_if<WindowButton>(&target.button)) {
        // The desktop's own top-level buttons (no window in front) are their own dialog.
        const plat::Hwnd searched = target.dialog == window->button ? plat::kNoWindow : target.dialog;
        return LeaveAlone(searched, settings) == Leave::kNo && FindAssentButton(searched, settings) == window->button;
    }
    const auto& element = std::get<AccessibleButton>(target.button);
    plat::AccSnapshot snapshot;
    if (!settings.accessible || LeaveAlone(target.dialog, settings) != Leave::kNo ||
        !plat::AccTakeSnapshot(element.snapshot, &snapshot))
        return false;
    return ChooseIn(snapshot, target.dialog, settings) == element.element;
}

// ---------------------------------------------------------------- watching

VENNIK_IDLE_PATH void TWatcher::Tick() {
    StopWatch();
    // Whatever showed the mascot (the loop's first show at start-up), the
    // watcher hides it.
    form_.SetMascotVisible(false);
    LookAtSettings();
    Search();
    form_.Settings().ReportProblems();
}

VENNIK_IDLE_PATH void TWatcher::Search() {
    const bool early = std::exchange(eventLook_, false);
    const plat::Hwnd foreground = plat::GetForegroundWindow();
    if (told_ != plat::kNoWindow &&
        (told_ == foreground || !plat::IsWindow(told_) || ++looksForTheTold_ >= kLooksForTheTold))
        told_ = plat::kNoWindow;
    // A window is searched once, at the first tick that sees it in front.
    if (foreground == lastForeground_) {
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
        // The desktop's own top-level buttons (no window in front) are their own dialog.
        const plat::Hwnd dialog = foreground != plat::kNoWindow ? foreground : button;
        Take({dialog, WindowButton{button}, NoteFound(foreground, button, settings)});
        return;
    }
    // Looked at 20 ms after its event, a window may not have made or shown
    // its buttons yet (the e2e tier's dialogs under Wine 10 had not): it is
    // searched once more at the tick 100 ms on, as a poll would have, and
    // asked for its tree only then.
    if (early && foreground != plat::kNoWindow) {
        lastForeground_ = plat::kNoWindow;
        ArmWatch();
        return;
    }
    // A program with more rights would refuse the ask as it refuses a press.
    if (settings.accessible && foreground != plat::kNoWindow && foreground != ranOut_ &&
        !RunsWithMoreRights(foreground, ourLevel_)) {
        StartAsk(foreground);
    }
    ArmWatch();
}

VENNIK_OFF_IDLE_PATH void TWatcher::NewInFront(plat::Hwnd window) {
    lastForeground_ = window;
    // An ask for the window before is of no use now.
    if (ask_ && ask_->window != window) {
        plat::AccRelease(ask_->request);
        ask_.reset();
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
    capture_.Record(NoteFound(window, button, settings), Outcome::kElevated, RecordFolder(), settings.recordTitles);
}

void TWatcher::StartAsk(plat::Hwnd window) {
    if (ask_) return;  // the window's tree is being read already
    // None when the seam will not start one (a program that still holds a call
    // of ours, or too many held): the search by windows goes on as ever.
    const plat::AccRequest request =
        plat::AccStartSnapshot(window, kAccessibleLimits, form_.AnswerWindow(), kWmAccessibleAnswer);
    if (request != plat::kNoAccRequest) ask_ = Ask{request, window};
}

void TWatcher::AccessibleAnswered(plat::AccRequest request) {
    // A press's answer is read when the linger ends; a released request's is never posted.
    if (request == plat::kNoAccRequest || !ask_ || request != ask_->request) return;
    const plat::Hwnd window = std::exchange(ask_, std::nullopt)->window;
    plat::AccSnapshot snapshot;
    if (!plat::AccTakeSnapshot(request, &snapshot)) return;
    const plat::AccStatus status = snapshot.status;
    const bool ranOut = status == plat::AccStatus::kDepthLimit || status == plat::AccStatus::kElementLimit ||
                        status == plat::AccStatus::kTimeLimit || status == plat::AccStatus::kNotAnswering;
    if (ranOut) ranOut_ = window;
    // In front by the system's word now: the window may have left since the last tick.
    const bool inFront = plat::GetForegroundWindow() == window && lastForeground_ == window;
    if (!inFront || paused_ || target_ || commandsRunning_ > 0) {
        plat::AccRelease(request);
        // Busy with something else: the window is searched again once the watcher looks again.
        if (inFront && !paused_ && !ranOut) lastForeground_ = plat::kNoWindow;
        return;
    }
    // Judged under the settings in force now, not those of the ask.
    const WatchSettings& settings = form_.Settings().Current();
    const std::optional<std::size_t> chosen =
        settings.accessible && LeaveAlone(window, settings) == Leave::kNo ? ChooseIn(snapshot, window, settings)
                                                                          : std::nullopt;
    if (!chosen) {
        plat::AccRelease(request);
        return;
    }
    // The tick that asked armed Timer1; the find stops it, as a find at a tick does.
    StopWatch();
    Take({window, AccessibleButton{request, *chosen},
          NoteFoundAccessible(window, snapshot.elements[*chosen].nameUtf8, settings)});
}

void TWatcher::Take(Target target) {
    target_ = std::move(target);
    form_.SetMascotVisible(true);
    form_.ShowBalloon();
    form_.SetAssentTimer(kAssentDelay);
}

void TWatcher::ReleaseSnapshotOf(const Target& target) {
    if (const auto* element = std::get_if<AccessibleButton>(&target.button)) plat::AccRelease(element->snapshot);
}

void TWatcher::DropTarget() {
    if (!target_) return;
    ReleaseSnapshotOf(*target_);
    target_.reset();
}

// Polling, Timer1 100. Where events come, Timer1 only while a look is owed:
// at rest no timer of ours runs.
VENNIK_IDLE_PATH void TWatcher::ArmWatch() {
    if (paused_) return;
    watching_ = true;
    form_.SetWatchTimer(!eventsCome_ || LookOwed() ? kWatchInterval : 0);
}

// A window in front not yet searched (the last search forgot it, or the
// event came while the watcher was busy), a window told of and not yet seen
// in front, or the settings file still to be looked at.
VENNIK_IDLE_PATH bool TWatcher::LookOwed() const {
    return told_ != plat::kNoWindow || plat::GetForegroundWindow() != lastForeground_ ||
           form_.Settings().LooksPending();
}

VENNIK_IDLE_PATH void TWatcher::StopWatch() {
    watching_ = false;
    form_.SetWatchTimer(0);
}

// ---------------------------------------------------------------- the assent

void TWatcher::AssentDue() {
    form_.SetAssentTimer(0);
    {
        CommandScope scope(commandsRunning_);
        // A change of the settings during the 700 ms may have dropped the press.
        LookAtSettings();
        if (target_) {
            form_.ShowPicture(BalloonPicture::kAssent);
            // The paint messages are handled meanwhile: the picture is seen before the press.
            form_.Wait(kBeforePress);
            LookAtSettings();
        }
        // Paused or dropped meanwhile: the press is not sent, and the windows
        // have gone (and if resumed meanwhile too, the watcher is armed below).
        if (target_) {
            // This press's own: whatever a handler inside the linger finds next is not it.
            Target target = *std::exchange(target_, std::nullopt);
            const Outcome outcome = PressAndLinger(target);
            HideAssent();
            // After the press, never before it: the record costs the press no time.
            capture_.Record(std::move(target.answer), outcome, RecordFolder(),
                            form_.Settings().Current().recordTitles);
        }
    }
    ArmWatch();
    if (capture_.FailureUntold()) capture_.ReportFailure(RecordFolder());
}

// The press, then the linger; what came of it shows by the linger's end: a
// dialog still there was not closed by the press.
Outcome TWatcher::PressAndLinger(Target target) {
    if (const auto* window = std::get_if<WindowButton>(&target.button)) {
        const PressSent sent = PressButton(window->button);
        form_.Wait(kLinger);
        if (sent == PressSent::kGone) return Outcome::kGone;
        if (sent == PressSent::kRefused) return Outcome::kRefused;
        return StillShown(target.dialog) ? Outcome::kStayed : Outcome::kPressed;
    }
    const auto& element = std::get<AccessibleButton>(target.button);
    // Its answer is read when the linger is over; the press never waits for it.
    const plat::AccRequest press = plat::AccStartPress(element.snapshot, element.element, kAccessiblePressBoundMs,
                                                       form_.AnswerWindow(), kWmAccessibleAnswer);
    form_.Wait(kLinger);
    plat::AccPress answer = plat::AccPress::kPending;
    if (press != plat::kNoAccRequest) {
        plat::AccTakePress(press, &answer);
        plat::AccRelease(press);
    }
    plat::AccRelease(element.snapshot);
    if (press == plat::kNoAccRequest || answer == plat::AccPress::kGone) return Outcome::kGone;
    if (answer == plat::AccPress::kRefused) return Outcome::kRefused;
    return StillShown(target.dialog) ? Outcome::kStayed : Outcome::kPressed;
}

void TWatcher::HideAssent() {
    form_.HideBalloon();
    form_.HidePicture(BalloonPicture::kAssent);
    form_.SetMascotVisible(false);
}

std::string TWatcher::RecordFolder() const { return ::RecordFolder(form_.Settings().PortableInUse()); }

// ---------------------------------------------------------------- commands

void TWatcher::About() {
    StopWatch();
    {
        CommandScope scope(commandsRunning_);
        form_.SetMascotVisible(true);
        form_.ShowBalloon();
        form_.ShowPicture(BalloonPicture::kAbout);
        form_.Wait(kAboutShown);
        form_.HideBalloon();
        form_.SetMascotVisible(false);
        form_.HidePicture(BalloonPicture::kAbout);
    }
    ArmWatch();
}

void TWatcher::SignOut() {
    StopWatch();
    form_.SetMascotVisible(true);
    form_.ShowBalloon();
    form_.ShowPicture(BalloonPicture::kAssent);
    // The program agrees to the log-off and ends with it; nothing is restored.
    plat::ExitWindowsEx(plat::kEwxLogoff, 0);
}

// ---------------------------------------------------------------- pause

void TWatcher::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        StopWatch();
        if (target_) {
            // Found but not yet pressed: never pressed, and nothing stays on screen.
            form_.SetAssentTimer(0);
            DropTarget();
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
        lastForeground_ = plat::kNoWindow;
        // A command running now arms the watcher as it ends.
        if (commandsRunning_ == 0) ArmWatch();
    }
    form_.ShowTrayState(paused_);
}
