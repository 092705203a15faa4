// Press.cpp: the five messages of a press, each send bounded.
#include "app/Press.h"

#include <cstdint>

namespace {

// How long one sent button message may wait for its receiver. A button answers
// a click in far less; a program that takes longer is as good as hung, and
// Vennik must not freeze with it.
constexpr std::uint32_t kSendBoundMs = 1000;

// False when the send failed; *refused when the system refused it.
bool SendBounded(plat::Hwnd button, plat::Msg message, bool* refused) {
    plat::LResult result = 0;
    if (plat::SendMessageTimeoutA(button, message, 0, 0, plat::kSmtoAbortIfHung, kSendBoundMs, &result)) return true;
    *refused = plat::GetLastError() == plat::kErrorAccessDenied;
    return false;
}

}  // namespace

// Results are looked at only for a refusal, and only of the first two
// messages: a later send fails as often because the click closed the dialog
// (Wine then answers access denied too). Once a send has failed the rest are
// skipped: each would wait again on the same unanswering receiver, and the
// button cannot be pressed anyway (a window that is gone takes no messages
// either, nor does one that refused the first).
PressSent PressButton(plat::Hwnd button) {
    const bool there = plat::IsWindow(button);
    bool refused = !plat::PostMessageA(button, plat::kWmCommand, 0, 0) && plat::GetLastError() == plat::kErrorAccessDenied;
    bool first = true;
    for (plat::Msg message : {plat::kWmLButtonDown, plat::kWmLButtonUp, plat::kWmLButtonDown, plat::kWmLButtonUp}) {
        bool sendRefused = false;
        if (!SendBounded(button, message, &sendRefused)) {
            if (first) refused = refused || sendRefused;
            break;
        }
        first = false;
    }
    if (!there) return PressSent::kGone;
    return refused ? PressSent::kRefused : PressSent::kSent;
}

bool StillShown(plat::Hwnd dialog) { return plat::IsWindow(dialog) && plat::IsWindowVisible(dialog); }
