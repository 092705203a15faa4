// ChildWindows.h: the direct children of a window, in z-order.
//
// Walked one sibling after another (GetWindow, kGwHwndNext), never by asking
// FindWindowExA for the next child after the one found last: Wine 10's server
// never answers that call when the child it names is being destroyed at that
// moment (a dialog closing while its buttons are read), and from then on every
// program of the desktop waits on the server. A step to the next sibling
// answers at once, whatever the window's state; a window destroyed in the
// middle of a walk ends the walk there, as FindWindowExA's would end.
#pragma once

#include <functional>
#include <vector>

#include "platform/Platform.h"

// The direct children of `parent` (none: the top-level windows), the top of
// the z-order first; with a class name, only those of that class (compared as
// the system compares class names: ASCII letters without case).
std::vector<plat::Hwnd> ChildWindows(plat::Hwnd parent, const char* className = nullptr);

// The first of them, top of the z-order first, for which `wanted` holds; none
// when no child does. The walk stops there.
plat::Hwnd FirstChildWindow(plat::Hwnd parent, const std::function<bool(plat::Hwnd)>& wanted);
