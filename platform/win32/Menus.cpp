// Menus.cpp: popup menus.
#include "platform/win32/Win32Convert.h"

namespace plat {

using win32::FromNative;
using win32::ToHmenu;

Hmenu CreatePopupMenu() { return FromNative<Hmenu>(::CreatePopupMenu()); }

bool AppendMenuUtf8(Hmenu menu, std::uint32_t id, std::string_view captionUtf8, std::uint32_t flags) {
    return ::AppendMenuW(ToHmenu(menu), MF_STRING | (flags & MF_CHECKED), id, win32::Widen(captionUtf8).c_str()) !=
           FALSE;
}

bool AppendMenuSeparator(Hmenu menu) { return ::AppendMenuW(ToHmenu(menu), MF_SEPARATOR, 0, nullptr) != FALSE; }

bool DestroyMenu(Hmenu menu) { return ::DestroyMenu(ToHmenu(menu)) != FALSE; }

// The caller makes the owner the foreground window first, or the menu would not
// close when the user clicks outside it.
std::uint32_t TrackPopupMenu(Hmenu menu, std::uint32_t flags, int x, int y, Hwnd owner) {
    const BOOL result = ::TrackPopupMenu(ToHmenu(menu), flags, x, y, 0, win32::ToHwnd(owner), nullptr);
    return static_cast<std::uint32_t>(result);
}

}  // namespace plat
