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
    window_.Reset(AllocateHWnd([this](plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
        return WndProc(msg, wParam, lParam);
    }));
}

TTimer::~TTimer() {
    if (destroyedInTick_ != nullptr) *destroyedInTick_ = true;
    // Stopped before its window goes, so no tick finds the window gone.
    armed_ = false;
    ReleaseSystemTimer();
    window_.Reset();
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
    armed_ = false;
    if (interval_ == 0 || !enabled_ || !OnTimer) {
        // Within OnTimer the system timer stays until it returns: a re-arm there
        // needs no new one.
        if (!inTick_) ReleaseSystemTimer();
        return;
    }
    // Setting a timer that exists restarts its count and drops a tick it owes.
    if (plat::SetTimer(window_.Get(), kTimerId, interval_) == 0) {
        ReleaseSystemTimer();
        throw EOutOfResources("Not enough timers available");
    }
    holdsTimer_ = true;
    armed_ = true;
}

void TTimer::ReleaseSystemTimer() {
    if (holdsTimer_) plat::KillTimer(window_.Get(), kTimerId);
    holdsTimer_ = false;
}

plat::LResult TTimer::WndProc(plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
    if (msg != plat::kWmTimer) return plat::DefWindowProcA(window_.Get(), msg, wParam, lParam);
    // A tick already queued when the timer was stopped is not delivered.
    if (armed_ && wParam == kTimerId) Tick();
    return 0;
}

void TTimer::Tick() {
    // OnTimer may run a message loop that delivers another tick, or free this timer.
    const bool outerTick = inTick_;
    bool* const outerDestroyed = destroyedInTick_;
    bool destroyed = false;
    inTick_ = true;
    destroyedInTick_ = &destroyed;
    const auto finish = [&] {
        if (destroyed) {
            if (outerDestroyed != nullptr) *outerDestroyed = true;
            return;
        }
        inTick_ = outerTick;
        destroyedInTick_ = outerDestroyed;
        if (!inTick_ && !armed_) ReleaseSystemTimer();
    };
    try {
        // A copy: the handler may assign OnTimer while it runs.
        const TNotifyEvent handler = OnTimer.Handler();
        if (handler) handler(this);
        finish();
    } catch (const std::exception&) {
        // Settled before the error box runs its own message loop.
        finish();
        Application->HandleException(this);
    }
}

}  // namespace vcl
