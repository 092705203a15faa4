// Front.h: brings a probe's new window to the front, as a program's new dialog
// comes up, and says when it is there.
#pragma once

#include <windows.h>

namespace probe {

// The timer the request repeats on, sent to the window: its procedure passes
// WM_TIMER with this id to ComeToFront.
inline constexpr UINT_PTR kFrontTimer = 3;
// How long the request is repeated before the window is reported as shown
// without being in front.
inline constexpr DWORD kFrontDeadlineMs = 10000;

// Asks for the window to be in front: at the first call, then again at each
// kFrontTimer tick. Under load Wine sometimes loses a new window's first
// activation (the window shows, the one in front stays in front), so the
// request is repeated every 50 ms until it holds. True once settled: the window
// is in front, or the deadline has passed (the caller then reports it shown
// and not in front).
bool ComeToFront(HWND hwnd);

}  // namespace probe
