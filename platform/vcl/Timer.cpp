// Timer.cpp
#include "platform/vcl/Timer.h"

#include <exception>

#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/UtilityWindow.h"

namespace vcl {

namespace {
constexpr std::uintptr_t kTimerId = 1;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    // Not armed yet: there is no OnTimer.
    window_ = AllocateHWnd([this](plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
        return WndProc(msg, wParam, lParam);
    });
}

TTimer::~TTimer() {
    // Stopped before its window goes, so no tick finds the window gone.
    if (armed_) plat::KillTimer(window_, kTimerId);
    armed_ = false;
    DeallocateHWnd(window_);
}

void TTimer::SetInterval(std::uint32_t value) {
    if (value == interval_) return;
    interval_ = value;
    UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (armed_) plat::KillTimer(window_, kTimerId);
    armed_ = false;
    if (interval_ == 0 || !enabled_ || !OnTimer) return;
    if (plat::SetTimer(window_, kTimerId, interval_) == 0) throw EOutOfResources("Not enough timers available");
    armed_ = true;
}

plat::LResult TTimer::WndProc(plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
    if (msg != plat::kWmTimer) return plat::DefWindowProcA(window_, msg, wParam, lParam);
    // A tick already queued when the timer was stopped is not delivered.
    if (!armed_ || wParam != kTimerId) return 0;
    try {
        // A copy: the handler may assign OnTimer while it runs.
        const TNotifyEvent handler = OnTimer.Handler();
        if (handler) handler(this);
    } catch (const std::exception&) {
        Application->HandleException(this);
    }
    return 0;
}

}  // namespace vcl
