// Timer.cpp
#include "platform/vcl/Timer.h"

#include <exception>

#include "platform/IdlePath.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/UtilityWindow.h"

namespace vcl {

namespace {

constexpr std::uintptr_t kTimerId = 1;

// How much earlier than its count a tick may come after a re-arm that kept the
// system timer. 10 ms is the shortest time a system timer can be set for, so a
// tick less early than that could not be held back to its time, only to some
// point after it; and Windows delivers timer ticks on its clock interrupt,
// every 15.6 ms by default, so a freshly set timer's tick already lands
// anywhere in such a step. GetTickCount, which the check reads, moves in the
// same steps on Windows.
constexpr std::uint32_t kEarlyTolerance = 10;

// Below this interval the tolerance would be more than a tenth of the count;
// such timers are set again at each re-arm.
constexpr std::uint32_t kShortestKeptInterval = 10 * kEarlyTolerance;

}  // namespace

// The timer's window: WM_TIMER goes to the timer, the rest to the default
// handling. A window object of its own rather than a routine, so that a tick
// reaches the timer through a virtual call kept with the idle path.
class TTimer::TimerWindow final : public TWindowObject {
public:
    explicit TimerWindow(TTimer& timer) : timer_(timer) {}

private:
    void WindowMessage(plat::Hwnd hwnd, TMessage& Message) override;

    TTimer& timer_;
};

VENNIK_IDLE_PATH void TTimer::TimerWindow::WindowMessage(plat::Hwnd hwnd, TMessage& Message) {
    if (Message.Msg == plat::kWmTimer)
        timer_.TimerMessage(Message.WParam);
    else
        Message.Result = plat::DefWindowProcA(hwnd, Message.Msg, Message.WParam, Message.LParam);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    // Not armed yet: there is no OnTimer. Its ticks are posted to the window
    // itself, so a message-only window serves.
    window_.Reset(AllocateMessageWindow(std::make_shared<TimerWindow>(*this)));
}

TTimer::~TTimer() {
    *alive_ = false;
    // Stopped before its window goes, so no tick finds the window gone.
    armed_ = false;
    ReleaseSystemTimer();
    window_.Reset();
}

VENNIK_IDLE_PATH void TTimer::SetInterval(std::uint32_t value) {
    if (value == interval_) return;
    interval_ = value;
    UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
}

VENNIK_IDLE_PATH void TTimer::UpdateTimer() {
    armed_ = false;
    if (interval_ == 0 || !enabled_ || !OnTimer) {
        // Within OnTimer the system timer stays until it returns: a re-arm there
        // needs no new one.
        if (!inTick_) ReleaseSystemTimer();
        return;
    }
    if (inTick_ && holdsTimer_ && systemInterval_ == interval_ && interval_ >= kShortestKeptInterval) {
        // The count restarts now; the system timer runs on, and WndProc holds
        // back a tick that comes too early for the new count.
        restartedAt_ = plat::GetTickCount();
        armed_ = true;
        return;
    }
    // Setting a timer that exists restarts its count and drops a tick it owes.
    SetSystemTimer(interval_);
    armed_ = true;
}

VENNIK_OFF_IDLE_PATH void TTimer::SetSystemTimer(std::uint32_t ms) {
    restartedAt_.reset();
    if (plat::SetTimer(window_.Get(), kTimerId, ms) == 0) {
        armed_ = false;
        ReleaseSystemTimer();
        throw EOutOfResources("Not enough timers available");
    }
    holdsTimer_ = true;
    systemInterval_ = ms;
}

VENNIK_OFF_IDLE_PATH void TTimer::ReleaseSystemTimer() {
    restartedAt_.reset();
    if (holdsTimer_) plat::KillTimer(window_.Get(), kTimerId);
    holdsTimer_ = false;
}

VENNIK_IDLE_PATH void TTimer::TimerMessage(plat::WParam timerId) {
    // A tick already queued when the timer was stopped is not delivered.
    if (!armed_ || timerId != kTimerId) return;
    if (restartedAt_) {
        // Unsigned subtraction: exact across the wrap of the tick count.
        const std::uint32_t since = plat::GetTickCount() - *restartedAt_;
        if (std::uint64_t{since} + kEarlyTolerance < interval_) {
            // The rest of the count first. Should the timer refuse, the tick
            // comes now rather than never.
            const std::uint32_t rest = interval_ - since;
            if (plat::SetTimer(window_.Get(), kTimerId, rest) != 0) {
                systemInterval_ = rest;
                restartedAt_.reset();
                return;
            }
        }
        restartedAt_.reset();
    }
    Tick();
}

VENNIK_IDLE_PATH void TTimer::Tick() {
    // OnTimer may run a message loop that delivers another tick, or free this timer.
    // The flag outlives the timer: each tick holds it, an inner one's as well.
    const std::shared_ptr<const bool> alive = alive_;
    const bool outerTick = inTick_;
    inTick_ = true;
    const auto finish = [&] {
        if (!*alive) return;
        inTick_ = outerTick;
        if (!inTick_ && !armed_) ReleaseSystemTimer();
    };
    try {
        // After a held-back tick the system timer runs at the interval again,
        // counted from this tick as a timer left alone counts.
        if (systemInterval_ != interval_) SetSystemTimer(interval_);
        // Held, not copied: the handler may assign OnTimer while it runs.
        const std::shared_ptr<const TNotifyEvent> handler = OnTimer.Handler();
        if (handler) (*handler)(this);
        finish();
    } catch (const std::exception&) {
        // Settled before the error box runs its own message loop.
        finish();
        Application->HandleException(this);
    }
}

}  // namespace vcl
