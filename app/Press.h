// Press.h: how a button of another program is pressed.
#pragma once

#include "platform/Platform.h"

// One posted command message, then two clicks, all addressed to the button
// itself with wParam 0 and lParam 0 (the button's top-left pixel). False when
// the button was gone when the press was sent.
bool PressButton(plat::Hwnd button);
