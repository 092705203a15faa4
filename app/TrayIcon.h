// TrayIcon.h: the picture of the notification-area icon.
#pragma once

#include <cstdint>
#include <span>

class TTaskTray;

// Shows the icon file `ico` (the program's, or that of another state) in the
// tray at the size the system's small icon has at `dpi`: the file's image of
// that size, never a neighbour scaled to fit.
void ShowTrayIcon(TTaskTray& tray, std::span<const std::uint8_t> ico, int dpi);
