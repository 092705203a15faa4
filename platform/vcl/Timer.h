// Timer.h: TTimer, OnTimer every Interval milliseconds while armed.
//
// Armed = Enabled, Interval > 0 and OnTimer assigned; only an armed timer holds
// a system timer. Setting Interval or Enabled to a different value, or assigning
// OnTimer, stops the system timer and starts it anew if still armed (the count
// restarts); setting Interval or Enabled to the value it already has changes
// nothing. The timer has a utility window of its own that receives WM_TIMER. An
// exception from OnTimer is shown in the application's error box; the timer
// keeps its state.
// Defaults: Interval 1000, Enabled true, no OnTimer.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/Platform.h"
#include "platform/vcl/Component.h"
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
            handler_ = std::move(handler);
            owner_->UpdateTimer();
            return *this;
        }
        explicit operator bool() const { return static_cast<bool>(handler_); }
        void operator()(TObject* Sender) const { handler_(Sender); }
        const TNotifyEvent& Handler() const { return handler_; }

    private:
        TTimer* owner_;
        TNotifyEvent handler_;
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
    plat::LResult WndProc(plat::Msg msg, plat::WParam wParam, plat::LParam lParam);

    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
    bool armed_ = false;
    plat::Hwnd window_{};
};

}  // namespace vcl
