// Press.h: how a button of another program is pressed.
#pragma once

#include "platform/Platform.h"

enum class PressSent {
    kSent,  // the messages went to the button
    kGone,     // the button was no longer a window when the press was sent
    kRefused,  // the system refused our messages: its program has more rights than ours
};

// One posted command message, then two clicks, all addressed to the button
// itself with wParam 0 and lParam 0 (the button's top-left pixel).
PressSent PressButton(plat::Hwnd button);

// Whether the dialog of a press is still on the screen: after the linger, a
// dialog still shown was not closed by it.
bool StillShown(plat::Hwnd dialog);
