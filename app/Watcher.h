// Watcher.h: TWatcher, the watcher's life: when Vennik looks at the window in
// front, how a find becomes a press, what a command or a pause does to that.
//
// TWatcher is the only code that arms and stops Timer1 (the poll, a one-shot
// of 100 ms) and Timer2 (the 700 ms from a find to the assent), and the only
// writer of LastForeground and TargetButton. It holds the pause, the press
// not yet sent and the count of commands running. Everything runs on the GUI
// thread; waits handle pending messages, so an event may arrive inside the
// wait of another and run to its end there.
//
// States (Timer1, Timer2; what is shown):
//   watching             100, stopped; nothing (the tick hides the mascot)
//   handing over         stopped, 700; the mascot and the empty balloon; a press pending
//   showing the picture  stopped, stopped; the assent picture too, for 100 ms; a press pending
//   lingering            stopped, stopped; the same, for 1000 ms after the press
//   held by a command    stopped, as it was; the about picture for 2000 ms, or the
//                        assent picture for a sign-out, which never ends
//   paused               stopped, stopped; nothing; no search, no press
//
// Events, and what each does:
//   tick           Timer1 stopped, the mascot hidden. A window in front that the
//                  last tick did not see is searched (find); any other: Timer1 100.
//                  A new window in front ends an ask for the window before it.
//   find           a window whose program runs with more rights than Vennik (it
//                  would refuse our messages) is left alone as an ignored one is,
//                  and a button found in it recorded once as "elevated" while it
//                  stays in front. A button: it is the target, the mascot and the
//                  empty balloon are shown, Timer2 700 (handing over). None: Timer1 100, and
//                  when the settings ask for it, the window is asked for its
//                  accessible tree (the ask runs beside the watcher; watching).
//   answer         the tree of a window still in front, while watching: a button
//                  chosen in it is the target, Timer1 stopped, the windows shown,
//                  Timer2 700 (handing over). A tree that ran out of its limits
//                  is not asked for again while its window stays in front; an
//                  answer that comes while the assent or a command runs is
//                  dropped, and the window searched again when watching resumes.
//   Timer2         Timer2 stopped, the assent picture shown, a wait of 100 ms
//                  (showing the picture); then, unless paused meanwhile, the
//                  press, a wait of 1000 ms (lingering), the windows hidden and
//                  the press's line in the record, with what came of it. Last,
//                  Timer1 100 unless paused.
//   a wait's end   the handler that waited goes on with its own steps, whatever
//                  ran inside its wait.
//   command start  about: Timer1 stopped, the mascot, balloon and about picture
//                  shown, a wait of 2000 ms. sign-out: Timer1 stopped, the mascot,
//                  balloon and assent picture shown, the log-off asked.
//   command end    about: the balloon, mascot and about picture hidden, Timer1
//                  100 unless paused. A sign-out does not end.
//   pause          Timer1 stopped; a press pending is dropped: Timer2 stopped
//                  and the windows hidden. The tray icon says paused.
//   resume         the window the user sees gets the front back and is searched
//                  anew at the next tick; Timer1 100 unless the assent or the
//                  about command is running: its end arms it.
//   settings       (seen at a tick, before its search) the window in front is
//                  forgotten, so this very tick searches it under the new settings.
//   scale change   no timer changes; both windows take the new scale's drawing
//                  where the drawn scale changes (TForm1::TakeDpi).
//
// The rules that hold it together:
//   - Timer1 stays stopped from a find to the end of its assent, unless a
//     command handled inside one of the assent's waits arms it at its end (the
//     about command does).
//   - A command's end arms Timer1; a resume while the assent or a command runs
//     leaves that to the end of the outermost one.
//   - A pause drops a press not yet sent; nothing arms Timer1 while paused.
//   - No call into another program's accessible tree runs on this thread: the
//     ask and the press are requests whose answers come as messages.
//   - No command stops Timer2: an assent pending when a command is chosen runs
//     when its 700 ms are over, inside the command's wait if need be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/controls/AnswerCapture.h"
#include "platform/Platform.h"

class TForm1;

// The watcher's state, program-wide: the foreground window seen at the
// previous tick, and the button window chosen at the last successful search by
// windows (read by the press). Written by TWatcher only.
extern plat::Hwnd LastForeground;
extern plat::Hwnd TargetButton;

// The message that brings the answers of accessibility requests to the mascot
// window (WM_APP + 1: a number of our own).
inline constexpr plat::Msg kWmAccessibleAnswer = 0x8001;

class TWatcher {
public:
    explicit TWatcher(TForm1& form) : form_(form) {}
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

    bool Paused() const { return paused_; }
    void SetPaused(bool paused);

private:
    void Search();
    void NewInFront(plat::Hwnd window);
    void LeaveElevated(plat::Hwnd window, plat::Hwnd button);
    void Ask(plat::Hwnd window);
    void HandOver(plat::Hwnd window, plat::Hwnd button);
    void HandOverAccessible(plat::Hwnd window, plat::AccRequest snapshot, std::size_t element,
                            const plat::AccElement& button);
    void Show();
    Outcome PressAndLinger();
    void ReleaseTarget();
    void ArmWatch();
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

    TForm1& form_;
    bool paused_ = false;
    bool pressPending_ = false;  // a button found and not yet pressed
    // What the press goes to: a button window (TargetButton), or an element
    // of a window's accessible tree; and the window a press should close.
    struct Target {
        plat::Hwnd dialog{};
        plat::AccRequest snapshot = plat::kNoAccRequest;
        std::size_t element = 0;
    };
    Target target_;
    // An ask in flight, and for which window; the last window whose tree ran
    // out of its limits.
    plat::AccRequest asking_ = plat::kNoAccRequest;
    plat::Hwnd askedWindow_{};
    plat::Hwnd ranOut_{};
    // Our integrity level, read at the start; the window in front last
    // recorded as left alone for running with more rights.
    std::optional<std::uint32_t> ourLevel_;
    plat::Hwnd elevatedNoted_{};
    int commandsRunning_ = 0;
    AnswerCapture capture_;
};
