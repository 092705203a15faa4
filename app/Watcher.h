// Watcher.h: TWatcher, the watcher's life: when Vennik looks at the window in
// front, how a find becomes a press, what a command, a pause or a change of
// the settings does to that.
//
// TWatcher is the only code that arms and stops Timer1 (the look: a one-shot
// of 100 ms, or 20 after a foreground event) and Timer2 (the 700 ms from a find to the assent). It holds the
// window seen in front at the last tick, the press not yet sent (the target),
// the ask of a window's accessible tree, the pause and the count of commands
// running; it reaches the mascot window only through WatcherForm. Everything
// runs on the GUI thread; waits handle pending messages, so an event may
// arrive inside the wait of another and run to its end there.
//
// Two worlds. Where the system tells each change of the foreground window
// (a foreground event, EVENT_SYSTEM_FOREGROUND: Windows, Wine 10), the watcher
// searches at the event and at rest no timer of ours runs; where it never does
// (Wine 8 accepts the hook and delivers nothing; a refused hook), it polls: a
// tick every 100 ms. "100*" below is 100 while polling and, where events come,
// 100 only while a look is owed (the window in front is not the one last
// searched, a window told of has not been seen in front yet, or the settings
// file waits to be looked at), else stopped.
//
// States (Timer1, Timer2; what is shown; what is held):
//   watching             100*, stopped; nothing (the tick hides the mascot); no target, no ask
//   asking               100*, stopped; nothing; an ask out for the window in front, no target
//   handing over         stopped, 700; the mascot and the empty balloon; a target
//   showing the picture  stopped, stopped; the assent picture too, for 100 ms; a target
//   lingering            stopped, stopped; the same, for 1000 ms after the press; the
//                        press is the linger's own (no target: a find inside it is the next one's)
//   held by about        stopped, as it was; the about picture for 2000 ms
//   signed out           stopped, as it was; the assent picture; never ends
//   paused               stopped, stopped; nothing; no target, no ask
//   paused over a linger or the about picture: the linger or the about picture
//                        runs to its end, then nothing is armed
//   an error box of ours (the record's failure, a broken settings file): a modal
//                        loop inside the tick or the assent's end that opened it; the
//                        watcher runs on in it, in any of the states above, and our
//                        box, in front, is never searched; no second box opens meanwhile
//
// Events, and what each does in each state (a state not named: nothing):
//   tick           (watching, asking; in an error box's loop too) Timer1 stopped, the
//                  mascot hidden, the settings looked at (settings); then a window in
//                  front that the last tick did not see is searched (new in front,
//                  find), any other: Timer1 100*.
//   foreground     (the system's event; any state) when the window it names is the
//     event        one GetForegroundWindow gives now, events come from then on (the
//                  rule below). Watching or asking: Timer1 20, and that tick searches
//                  the window in front then, not the one named (in a burst of changes
//                  only the last is searched). A window in which that early look finds
//                  no button is searched once more at the tick 100 ms on, where a poll
//                  would have looked at the latest, and asked for its tree only then:
//                  20 ms after its activation a window may not have made its buttons. The system may tell of a window before
//                  GetForegroundWindow names it (Wine 10 does, by up to a few ms): a
//                  window told of is a look owed until a look sees it in front, it is
//                  gone, or five looks did not see it. A window gone before its event,
//                  with one in front that was searched already, costs nothing. In any
//                  other state the event is only remembered: the end of that state
//                  arms Timer1 as ever, and the look owed follows.
//   settings watch (watching, asking) a change reported in the settings file's
//                  folders: Timer1 100* (a look is owed: the file is read once it has
//                  settled, 100 ms on).
//   new in front   an ask for another window is released (asking -> watching);
//                  a window whose tree ran out of its limits is forgotten.
//   find           (at a tick) ours, or left alone by the settings: Timer1 100. A
//                  window whose program runs with more rights than Vennik (it would
//                  refuse our messages) holding a button is left alone, its button
//                  recorded "elevated" once while it stays in front. A button: it is
//                  the target, the mascot and the empty balloon shown, Timer2 700
//                  (handing over). None: Timer1 100, and when the settings ask for it
//                  and no ask is out, the window is asked for its accessible tree
//                  (asking); the seam starts none for a program that still holds a
//                  call of ours, or when too many are held (watching).
//   answer         (asking) the ask is over (watching), and is judged under the
//                  settings in force now: a window no longer in front (by the
//                  system's word, not the last tick's), Accessible off, the window
//                  now left alone, or no button of the words: dropped, nothing shown.
//                  A button: it is the target, Timer1 stopped, the windows shown,
//                  Timer2 700 (handing over). A tree that ran out of its limits is
//                  not asked for again while its window stays in front. (Handing
//                  over or later, held, paused: dropped, and the window searched
//                  again when watching resumes.) An answer of a request released
//                  before never comes.
//   Timer2         (handing over) Timer2 stopped, the settings looked at; the assent
//                  picture shown, a wait of 100 ms (showing the picture); the settings
//                  looked at again; then, with the target still there, the press, a
//                  wait of 1000 ms (lingering), the windows hidden and the press's
//                  line in the record, with what came of it. Last, Timer1 100 unless
//                  paused, and the record's failure told (an error box).
//   settings       (a change seen at a tick, at Timer2 or before the press) the window
//                  in front is forgotten, so that it is searched under the new
//                  settings at this tick or the next. A target whose window the new
//                  settings leave alone, or whose button they would not choose now,
//                  is dropped as a pause drops it (handing over, showing the
//                  picture -> watching); a press sent is not undone (lingering).
//   about          (any but signed out) Timer1 stopped, the mascot, balloon and
//                  about picture shown, a wait of 2000 ms (held by about); a pending
//                  Timer2 still fires inside it.
//   about's end    the balloon, mascot and about picture hidden (an assent picture
//                  stays), Timer1 100 unless paused or the assent is running.
//   sign-out       Timer1 stopped, the mascot, balloon and assent picture shown,
//                  the log-off asked (signed out).
//   pause          Timer1 stopped; a target is dropped: Timer2 stopped, its requests
//                  released, the windows hidden (handing over, showing the picture ->
//                  paused); an ask's answer is dropped when it comes (asking ->
//                  paused; the click on the icon has moved the front, which releases
//                  it first); a linger or the about picture runs on (paused over
//                  it). The tray icon says paused.
//   resume         (paused) the window the user sees gets the front back and is
//                  searched anew at the next tick; Timer1 100 unless the assent or
//                  the about command is running: its end arms it.
//   scale change   no timer changes; both windows take the new scale's drawing
//                  where the drawn scale changes (TForm1::TakeDpi).
//
// Which world, without a setting: the watcher polls from the start, and takes
// the events to come once one of them names the window that its own look
// (GetForegroundWindow, what a poll sees) finds in front when the event is
// handled. A hook accepted proves nothing (Wine 8 accepts it and tells
// nothing), and an event may name a window that has left the front since; one
// that agrees with a look shows that the system tells the changes. The first
// show of the mascot takes the front (under Wine 10 it does), so the world is
// known a few milliseconds after the start. There is no slow safety poll:
// under Wine 10 every change the tests make is told (the win events contract
// and the e2e tier, whose dialogs are all answered without one), and a change
// that went untold would wait only for the next change. Not measured, and to
// be looked at first on Windows: the return from an elevation prompt's secure
// desktop and from a locked session.
//
// The rules that hold it together:
//   - Timer1 stays stopped from a find to the end of its assent, unless a
//     command handled inside one of the assent's waits arms it at its end (the
//     about command does).
//   - A command's end arms Timer1; a resume while the assent or a command runs
//     leaves that to the end of the outermost one.
//   - A pause drops a press not yet sent; nothing arms Timer1 while paused.
//   - The settings in force decide at every step: at the find, at the answer,
//     at Timer2 and at the press.
//   - No call into another program's accessible tree runs on this thread: the
//     ask and the press are requests whose answers come as messages.
//   - No command stops Timer2: an assent pending when a command is chosen runs
//     when its 700 ms are over, inside the command's wait if need be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "app/record/AnswerCapture.h"
#include "platform/Platform.h"
#include "platform/vcl/Handles.h"

class WatcherForm;

// The message that brings the answers of accessibility requests to the mascot
// window (WM_APP + 1: a number of our own).
inline constexpr plat::Msg kWmAccessibleAnswer = 0x8001;
// The message by which the system's foreground events reach the mascot window
// (WM_APP + 2): wParam the window that came to the front.
inline constexpr plat::Msg kWmForegroundChanged = 0x8002;

class TWatcher {
public:
    explicit TWatcher(WatcherForm& form) : form_(form) {}
    ~TWatcher();
    TWatcher(const TWatcher&) = delete;
    TWatcher& operator=(const TWatcher&) = delete;

    // The first arming, as the mascot window is made.
    void Start();
    // Timer1's and Timer2's ticks.
    void Tick();
    void AssentDue();
    // The tray menu's commands that hold the watcher.
    void About();
    void SignOut();
    // kWmAccessibleAnswer: a request's answer is there.
    void AccessibleAnswered(plat::AccRequest request);
    // kWmForegroundChanged: the system says `window` came to the front.
    void ForegroundChanged(plat::Hwnd window);
    // Whether the system's foreground events have been seen to come (the
    // watcher then waits for them instead of polling).
    bool EventsCome() const { return eventsCome_; }

    bool Paused() const { return paused_; }
    void SetPaused(bool paused);

private:
    // A button window, pressed by its messages.
    struct WindowButton {
        plat::Hwnd button{};
    };
    // An element of a window's accessible tree, pressed by its default action.
    struct AccessibleButton {
        plat::AccRequest snapshot = plat::kNoAccRequest;
        std::size_t element = 0;
    };
    // What a press needs: the button, the window its press should close, and
    // what the record will say of them.
    struct Target {
        plat::Hwnd dialog{};
        std::variant<WindowButton, AccessibleButton> button;
        std::optional<Answer> answer;
    };
    // An ask of a window's accessible tree, out.
    struct Ask {
        plat::AccRequest request = plat::kNoAccRequest;
        plat::Hwnd window{};
    };

    void LookAtSettings();
    bool StillWanted(const Target& target) const;
    void Search();
    void NewInFront(plat::Hwnd window);
    void LeaveElevated(plat::Hwnd window, plat::Hwnd button);
    void StartAsk(plat::Hwnd window);
    void Take(Target target);
    static void ReleaseSnapshotOf(const Target& target);
    void DropTarget();
    Outcome PressAndLinger(Target target);
    void ArmWatch();
    bool LookOwed() const;
    void StopWatch();
    void HideAssent();
    std::string RecordFolder() const;

    // A command's run, the assent's included: while any lasts, a resume leaves
    // the arming to its end.
    class CommandScope {
    public:
        explicit CommandScope(int& running) : running_(running) { ++running_; }
        ~CommandScope() { --running_; }
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;

    private:
        int& running_;
    };

    WatcherForm& form_;
    bool paused_ = false;
    // The system's word on each change of the foreground window, and whether
    // one has agreed with a look of ours (eventsCome_). watching_: the state
    // is watching or asking, where a tick or an event searches.
    vcl::TOwnedWinEventHook foregroundHook_;
    bool eventsCome_ = false;
    bool watching_ = false;
    // The window the last event named, until a look sees it in front (or it
    // is gone, or five looks did not see it).
    plat::Hwnd told_{};
    int looksForTheTold_ = 0;
    bool eventLook_ = false;  // Timer1 was armed by an event: its tick is the early look
    // The foreground window seen at the previous tick; none when it is to be
    // searched anew.
    plat::Hwnd lastForeground_{};
    // The press not yet sent (handing over, showing the picture).
    std::optional<Target> target_;
    std::optional<Ask> ask_;
    // The last window whose tree ran out of its limits.
    plat::Hwnd ranOut_{};
    // Our integrity level, read at the start; the window in front last
    // recorded as left alone for running with more rights.
    std::optional<std::uint32_t> ourLevel_;
    plat::Hwnd elevatedNoted_{};
    int commandsRunning_ = 0;
    AnswerCapture capture_;
};
