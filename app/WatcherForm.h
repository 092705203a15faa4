// WatcherForm.h: what the watcher needs of the mascot window: its two timers,
// the mascot and the balloon with its pictures, the tray icon's state, the
// wait, the settings and the window that receives accessibility answers.
//
// TForm1 (Unit1.h) is the one implementation; the watcher knows nothing else
// of the forms, so that the two units do not include each other.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

class SettingsFile;

// The balloon's two pictures.
enum class BalloonPicture { kAbout, kAssent };

class WatcherForm {
public:
    // Timer1, the poll, and Timer2, the 700 ms from a find to the assent: an
    // interval, 0 for stopped. Setting the value a timer has changes nothing.
    virtual void SetWatchTimer(std::uint32_t ms) = 0;
    virtual void SetAssentTimer(std::uint32_t ms) = 0;
    // The mascot window, shown or hidden; the balloon beside it, in front of
    // everything, or hidden; a picture shown in the balloon at the picture
    // position, or hidden.
    virtual void SetMascotVisible(bool visible) = 0;
    virtual void ShowBalloon() = 0;
    virtual void HideBalloon() = 0;
    virtual void ShowPicture(BalloonPicture picture) = 0;
    virtual void HidePicture(BalloonPicture picture) = 0;
    // The tray icon and its tip for the state, running or paused.
    virtual void ShowTrayState(bool paused) = 0;
    // Handles pending messages until more than `ms` have passed.
    virtual void Wait(std::uint32_t ms) = 0;
    // The settings file the watcher follows.
    virtual SettingsFile& Settings() = 0;
    // The window to which accessibility requests post their answers.
    virtual plat::Hwnd AnswerWindow() = 0;

protected:
    WatcherForm() = default;
    ~WatcherForm() = default;
    WatcherForm(const WatcherForm&) = default;
    WatcherForm& operator=(const WatcherForm&) = default;
};
