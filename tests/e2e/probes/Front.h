// Front.h: brings a probe's new window to the front, as a program's new dialog
// comes up, and says when it is there.
#pragma once

#include "Json.h"

#include <windows.h>

namespace probe {

// The timer the request repeats on, sent to the window: its procedure passes
// WM_TIMER with this id to ComeToFront.
inline constexpr UINT_PTR kFrontTimer = 3;
// How long the window asks for itself before it is reported as shown without
// being in front (the driver then clicks it, as a user would).
inline constexpr DWORD kFrontDeadlineMs = 3000;

// Asks for the window to be in front: at the first call, then again at each
// kFrontTimer tick. Under load Wine sometimes loses a new window's activation
// (it shows, the one in front stays in front), so the request is repeated every
// 50 ms. True once settled: the window is in front, or the deadline has passed
// (the caller then reports it shown and not in front). After that the window is
// watched: when it comes to the front at last, the probe prints
// {"event":"front","t":...} and calls onLateFront with that tick count.
bool ComeToFront(HWND hwnd, void (*onLateFront)(DWORD) = nullptr);

// Adds "foreground" (whether hwnd is in front) and, when it is not, "front_is":
// what is in front instead (class, caption, process id).
void AddForeground(JsonLine& line, HWND hwnd);

}  // namespace probe
