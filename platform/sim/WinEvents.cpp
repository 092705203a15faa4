// WinEvents.cpp: the foreground event hooks of our program, told each change
// of the foreground window in virtual time.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {

void State::TellForegroundChanged(plat::Hwnd window) {
    if (withholdWinEvents) return;
    const std::uint32_t changedAt = Now();
    for (const auto& [raw, hook] : foregroundHooks) {
        const std::uintptr_t id = raw;
        Schedule(DueIn(foregroundEventDelayMs), [this, id, window, changedAt] {
            // A hook removed before its event was due hears nothing of it.
            const auto it = foregroundHooks.find(id);
            if (it == foregroundHooks.end()) return;
            if (Post(it->second.notify, it->second.message, static_cast<plat::WParam>(plat::Raw(window)),
                     static_cast<plat::LParam>(changedAt)))
                ++foregroundEventsDelivered;
        });
    }
}

void Desktop::SetForegroundEventDelay(std::uint32_t ms) { state_->foregroundEventDelayMs = ms; }
void Desktop::WithholdWinEvents(bool withhold) { state_->withholdWinEvents = withhold; }
void Desktop::RefuseWinEventHooks(bool refuse) { state_->refuseWinEventHooks = refuse; }
int Desktop::ForegroundEventsDelivered() const { return state_->foregroundEventsDelivered; }

}  // namespace sim

namespace plat {

using sim::S;

Hwinevent SetForegroundEventHook(Hwnd notify, Msg message) {
    auto& s = S();
    // Differs from Windows: only our program hooks here.
    if (s.refuseWinEventHooks || s.current != sim::kOurProgram) return kNoWinEventHook;
    const std::uintptr_t id = sim::NewHandle();
    s.foregroundHooks[id] = {notify, message};
    return Hwinevent{id};
}

bool UnhookWinEvent(Hwinevent hook) { return S().foregroundHooks.erase(Raw(hook)) > 0; }

}  // namespace plat
