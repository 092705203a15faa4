// SingleInstance.h: one Vennik per user session.
//
// The first start owns a named mutex of the session's namespace, made before
// any window, and keeps a hidden window of a class of its own for the whole
// run. A later start finds the mutex taken, finds that window and posts it the
// registered message kShowYourselfMessage, and ends: the running Vennik shows
// its about picture, so the user sees where it is.
#pragma once

#include <functional>

#include "platform/Platform.h"
#include "platform/vcl/Handles.h"

namespace single_instance {

inline constexpr const char* kMutexName = "Local\\Vennik.SingleInstance";
inline constexpr const char* kWindowClass = "TVennikInstance";
inline constexpr const char* kShowYourselfMessage = "Vennik.ShowYourself";

// Holds the session's mutex while it lives.
class TInstanceLock {
public:
    TInstanceLock() = default;
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when this start holds the mutex now: it is the only Vennik. False
    // when another start holds it and has been asked to show itself (or is
    // gone, or still starting, past every try).
    bool Acquire();

private:
    vcl::TOwnedMutex mutex_;
};

// The running Vennik's ear: a message-only window of kWindowClass that calls
// onShow for each kShowYourselfMessage.
class TInstanceWindow {
public:
    explicit TInstanceWindow(std::function<void()> onShow);
    ~TInstanceWindow();
    TInstanceWindow(const TInstanceWindow&) = delete;
    TInstanceWindow& operator=(const TInstanceWindow&) = delete;
    plat::Hwnd Handle() const { return hwnd_.Get(); }

private:
    static plat::LResult WndProc(plat::Hwnd, plat::Msg, plat::WParam, plat::LParam);
    std::function<void()> onShow_;
    plat::Msg showMessage_ = 0;
    vcl::TOwnedWindow hwnd_;
};

}  // namespace single_instance
