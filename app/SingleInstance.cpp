// SingleInstance.cpp: the session's mutex and the running Vennik's ear.
#include "app/SingleInstance.h"

#include <exception>
#include <utility>

#include "platform/vcl/Application.h"

namespace single_instance {
namespace {

// A second start that finds the mutex taken but no window yet (the first is
// still starting, or just ending) looks again this often, this many times.
constexpr int kAttempts = 20;
constexpr std::uint32_t kRetryMs = 100;

TInstanceWindow* gWindow = nullptr;

// The running Vennik's ear; a build before the ear was message-only made it a
// hidden top-level window, which Windows' FindWindowA finds instead.
plat::Hwnd RunningEar() {
    const plat::Hwnd ear = plat::FindWindowExA(plat::kHwndMessage, plat::kNoWindow, kWindowClass, nullptr);
    return ear != plat::kNoWindow ? ear : plat::FindWindowA(kWindowClass, nullptr);
}

}  // namespace

bool TInstanceLock::Acquire() {
    const plat::Msg show = plat::RegisterWindowMessageA(kShowYourselfMessage);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool existed = false;
        mutex_.Reset(plat::CreateMutexA(kMutexName, &existed));
        // Without the mutex nothing can be told: better two Venniks than none.
        if (!mutex_ || !existed) return true;
        mutex_.Reset();
        const plat::Hwnd running = RunningEar();
        if (running != plat::kNoWindow && show != 0 && plat::PostMessageA(running, show, 0, 0)) return false;
        // Nothing is in this start's queue: the wait is a pause.
        plat::WaitForMessage(kRetryMs);
    }
    return false;
}

TInstanceWindow::TInstanceWindow(std::function<void()> onShow)
    : onShow_(std::move(onShow)), showMessage_(plat::RegisterWindowMessageA(kShowYourselfMessage)) {
    plat::RegisterWindowClass(kWindowClass, &TInstanceWindow::WndProc);
    gWindow = this;
    // Message-only: it takes only the message posted to it, and is found by its
    // class among the message-only windows. A hidden top-level window, made
    // just after the icon's add, puts off the icon's drawing under Wine 10.
    hwnd_.Reset(plat::CreateWindowUtf8(plat::kWsExToolWindow, kWindowClass, "", plat::kWsPopup, 0, 0, 0, 0,
                                       plat::kHwndMessage, nullptr));
}

TInstanceWindow::~TInstanceWindow() {
    hwnd_.Reset();  // while gWindow still names this window's object
    gWindow = nullptr;
}

plat::LResult TInstanceWindow::WndProc(plat::Hwnd hwnd, plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
    if (gWindow != nullptr && msg == gWindow->showMessage_ && gWindow->showMessage_ != 0) {
        // Handled as a menu command is: a failure is shown and the program runs on.
        try {
            if (gWindow->onShow_) gWindow->onShow_();
        } catch (const std::exception&) {
            vcl::Application->HandleException(nullptr);
        }
        return 0;
    }
    return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace single_instance
