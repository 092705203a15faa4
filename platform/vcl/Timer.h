// Timer.h: TTimer, OnTimer every Interval milliseconds while armed.
//
// Armed = Enabled and Interval > 0. Setting Interval or Enabled to a different
// value stops the platform timer and starts it anew (the count restarts);
// setting the value it already has changes nothing. The timer has a utility
// window of its own that receives WM_TIMER. An exception from OnTimer is shown
// in the application's error box; the timer keeps its state.
// Defaults: Interval 1000, Enabled true.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

namespace vcl {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    TNotifyEvent OnTimer;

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
