// Press.cpp: the five messages of a press, each send bounded.
#include "app/Press.h"

#include <cstdint>

namespace {

// How long one sent button message may wait for its receiver. A button answers
// a click in far less; a program that takes longer is as good as hung, and
// Vennik must not freeze with it.
constexpr std::uint32_t kSendBoundMs = 1000;

bool SendBounded(plat::Hwnd button, plat::Msg message) {
    plat::LResult result = 0;
    return plat::SendMessageTimeoutA(button, message, 0, 0, plat::kSmtoAbortIfHung, kSendBoundMs, &result);
}

}  // namespace

// Results are not looked at. Once a send has failed the rest are skipped: each
// would wait again on the same unanswering receiver, and the button cannot be
// pressed anyway (a window that is gone takes no messages either).
PressSent PressButton(plat::Hwnd button) {
    const bool there = plat::IsWindow(button);
    plat::PostMessageA(button, plat::kWmCommand, 0, 0);
    for (plat::Msg message : {plat::kWmLButtonDown, plat::kWmLButtonUp, plat::kWmLButtonDown, plat::kWmLButtonUp}) {
        if (!SendBounded(button, message)) break;
    }
    return there ? PressSent::kSent : PressSent::kGone;
}

bool StillShown(plat::Hwnd dialog) { return plat::IsWindow(dialog) && plat::IsWindowVisible(dialog); }
