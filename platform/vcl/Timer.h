// Timer.h: TTimer, OnTimer every Interval milliseconds while armed.
//
// Armed = Enabled, Interval > 0 and OnTimer assigned; only an armed timer holds
// a system timer. Setting Interval or Enabled to a different value, or assigning
// OnTimer, restarts the count if the timer is still armed and stops it if not;
// setting Interval or Enabled to the value it already has changes nothing. A
// stopped timer delivers no tick, not even one already queued. The timer has a
// utility window of its own that receives WM_TIMER. An exception from OnTimer is
// shown in the application's error box; the timer keeps its state.
//
// A one-shot that OnTimer stops at its start and re-arms at its end is the common
// case of a poll (the count runs from the end of one tick to the next). For it the
// system timer is released only when OnTimer returns with the timer stopped. A
// re-arm there with the interval the system timer already has (100 ms or more)
// keeps that timer running and notes the time: the system timer's next tick is
// due an interval after the tick being handled, so it comes as much earlier than
// the new count as that tick took to arrive and to run, a millisecond or two for
// an idle poll. A tick that comes more than 10 ms early is held back: the system
// timer is set for the rest of the count, and then for the interval again. So an
// idle poll makes no timer call at all, and a late or long tick makes two.
// Defaults: Interval 1000, Enabled true, no OnTimer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Platform.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/Events.h"

namespace vcl {

class TTimer : public TComponent {
public:
    // OnTimer behaves as a property: assigning it re-evaluates the system timer.
    class TTimerEvent {
    public:
        explicit TTimerEvent(TTimer* owner) : owner_(owner) {}
        TTimerEvent(const TTimerEvent&) = delete;
        TTimerEvent& operator=(const TTimerEvent&) = delete;

        TTimerEvent& operator=(TNotifyEvent handler) {
            handler_ = handler ? std::make_shared<const TNotifyEvent>(std::move(handler)) : nullptr;
            owner_->UpdateTimer();
            return *this;
        }
        explicit operator bool() const { return handler_ != nullptr; }
        void operator()(TObject* Sender) const { (*handler_)(Sender); }
        // Shared: a tick holds its handler while the handler may replace it,
        // without copying it (a copy is a heap allocation at every tick).
        std::shared_ptr<const TNotifyEvent> Handler() const { return handler_; }

    private:
        TTimer* owner_;
        std::shared_ptr<const TNotifyEvent> handler_;
    };

    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    TTimerEvent OnTimer{this};

private:
    // Raises EOutOfResources("Not enough timers available") when the system
    // gives no timer.
    void UpdateTimer();
    // Sets the system timer to fire every `ms`; raises EOutOfResources as UpdateTimer.
    void SetSystemTimer(std::uint32_t ms);
    void ReleaseSystemTimer();
    class TimerWindow;
    // A WM_TIMER of the timer's window.
    void TimerMessage(plat::WParam timerId);
    void Tick();

    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
    bool armed_ = false;       // ticks are delivered
    bool holdsTimer_ = false;  // the system timer exists (also while OnTimer runs stopped)
    std::uint32_t systemInterval_ = 0;  // what the system timer was set to
    std::optional<std::uint32_t> restartedAt_;  // a re-arm that kept the system timer: when (GetTickCount)
    bool inTick_ = false;      // OnTimer runs
    // Cleared when the timer is freed; a tick holds it, so it learns that its own
    // OnTimer freed the timer. Made once: a tick copies it, which allocates nothing.
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TOwnedUtilityWindow window_;
};

}  // namespace vcl
