// Placement.h: where the mascot stands: the bottom-right corner of the primary
// screen, clear of a taskbar on the bottom or the right edge.
#pragma once

#include "components/TaskBarInfo.h"
#include "platform/Platform.h"

// The mascot window's Left and Top for the taskbar as last reported. Only a
// found taskbar counts, and only along its own direction: a bottom one by its
// height, a right one by its width. Plain 32-bit arithmetic, nothing clamped.
// The corner offsets are the mascot picture's size (not its window's, which is
// wider) at the drawn scale (percent).
plat::Point MascotPlacement(bool barFound, TkqsBarPosition position, int barWidth, int barHeight,
                            int screenWidth, int screenHeight, int scale = 100);
