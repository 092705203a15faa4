// DisplayScale.h: the scale Vennik's windows are drawn for, and their pixel
// measures at it.
//
// All of Vennik's windows take one scale, that of the monitor holding the
// taskbar, where the mascot and the balloon stand. A DPI between two drawn
// scales takes the drawing of the one below (res::ScaleForDpi), and every
// window measure follows the drawing: 96-DPI measures times the drawn DPI.
#pragma once

#include "platform/Platform.h"

// The DPI of the monitor that holds the taskbar ("Shell_TrayWnd"), or of the
// primary monitor when there is no taskbar; 96 when the system tells none.
int TaskbarDpi();

// a * b / c rounded to the nearest, halves away from zero, as Windows' MulDiv.
int MulDiv(int a, int b, int c);

// The DPI a drawn scale (in percent, one of res::kScales) was drawn for.
int DrawnDpi(int scale);

// A 96-DPI pixel measure of the windows at a drawn scale.
inline int ScaleMeasure(int value, int scale) { return MulDiv(value, DrawnDpi(scale), plat::kDefaultDpi); }

// The size of the notification-area icon at a DPI (the system's small icon).
int TrayIconSize(int dpi);
