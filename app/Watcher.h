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
//   find           a button: it is the target, the mascot and the empty balloon
//                  are shown, Timer2 700 (handing over). None: Timer1 100.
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
//   - No command stops Timer2: an assent pending when a command is chosen runs
//     when its 700 ms are over, inside the command's wait if need be.
#pragma once

#include <cstdint>

#include "app/controls/AnswerCapture.h"
#include "platform/Platform.h"

class TForm1;

// The watcher's state, program-wide: the foreground window seen at the
// previous tick, and the button chosen at the last successful search (read by
// the press). Written by TWatcher only.
extern plat::Hwnd LastForeground;
extern plat::Hwnd TargetButton;

class TWatcher {
public:
    explicit TWatcher(TForm1& form) : form_(form) {}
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

    bool Paused() const { return paused_; }
    void SetPaused(bool paused);

private:
    void Search();
    void HandOver(plat::Hwnd window, plat::Hwnd button);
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
    plat::Hwnd targetDialog_{};  // the window of the button found, which a press should close
    int commandsRunning_ = 0;
    AnswerCapture capture_;
};
