// TrayIcon.cpp
#include "app/TrayIcon.h"

#include "app/DisplayScale.h"
#include "components/TaskTray.h"
#include "platform/vcl/Icon.h"

// Loads the ICO bytes first, then picks the image size for `dpi`, and only then hands over the
// icon.
void ShowTrayIcon(TTaskTray& tray, std::span<const std::uint8_t> ico, int dpi) {
    vcl::TIcon icon;
    icon.LoadFromIcoBytes(ico.data(), ico.size());
    icon.SetSize(TrayIconSize(dpi));
    tray.SetIcon(&icon);
}
