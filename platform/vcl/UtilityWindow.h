// UtilityWindow.h: hidden windows that hand every message to one routine.
//
// The window is a WS_POPUP with WS_EX_TOOLWINDOW (no system menu, no minimize
// or maximize box, no WS_EX_APPWINDOW), without parent or owner, never shown.
// An exception that escapes the routine is shown in the application's error
// box and the message's result is 0.
#pragma once

#include <functional>
#include <memory>

#include "platform/Platform.h"
#include "platform/vcl/WindowObjects.h"

namespace vcl {

using TUtilityWndProc = std::function<plat::LResult(plat::Msg, plat::WParam, plat::LParam)>;

plat::Hwnd AllocateHWnd(TUtilityWndProc routine);
// The same window answered by `object` from its first message on: for a routine
// that runs often, a virtual call instead of a std::function's.
plat::Hwnd AllocateHWnd(std::shared_ptr<TWindowObject> object);
// A message-only window answered by `object` (plat::kHwndMessage): for a window
// that only takes what is sent or posted to it, such as a timer's ticks. No
// broadcast reaches it and it is no top-level window. Under Wine 10 each hidden
// top-level window made just after the tray icon's add put off the icon's
// drawing (bench/README.md).
plat::Hwnd AllocateMessageWindow(std::shared_ptr<TWindowObject> object);
// Destroys the window; its routine sees the destroy messages, then is freed.
void DeallocateHWnd(plat::Hwnd window);

}  // namespace vcl
