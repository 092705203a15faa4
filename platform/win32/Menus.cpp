// Menus.cpp: popup menus, message boxes and icons.
#include <cstring>
#include <vector>

#include "platform/win32/Win32Convert.h"

namespace plat {

using win32::FromNative;
using win32::ToHmenu;

Hmenu CreatePopupMenu() { return FromNative<Hmenu>(::CreatePopupMenu()); }

bool AppendMenuUtf8(Hmenu menu, std::uint32_t id, std::string_view captionUtf8) {
    return ::AppendMenuW(ToHmenu(menu), MF_STRING, id, win32::Widen(captionUtf8).c_str()) != FALSE;
}

bool DestroyMenu(Hmenu menu) { return ::DestroyMenu(ToHmenu(menu)) != FALSE; }

// The caller makes the owner the foreground window first, or the menu would not
// close when the user clicks outside it.
std::uint32_t TrackPopupMenu(Hmenu menu, std::uint32_t flags, int x, int y, Hwnd owner) {
    const BOOL result = ::TrackPopupMenu(ToHmenu(menu), flags, x, y, 0, win32::ToHwnd(owner), nullptr);
    return static_cast<std::uint32_t>(result);
}

int MessageBoxUtf8(Hwnd owner, std::string_view textUtf8, std::string_view captionUtf8,
                   std::uint32_t flags) {
    return ::MessageBoxW(win32::ToHwnd(owner), win32::Widen(textUtf8).c_str(),
                         win32::Widen(captionUtf8).c_str(), flags);
}

Hicon CreateIconFromIco(const std::uint8_t* data, std::size_t size) {
    // An .ico file: a 6-byte header (0, type 1, count) and 16-byte entries whose
    // last two fields are the image's size and offset.
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 16;
    if (!data || size < kHeader + kEntry) return kNoIcon;
    auto u16 = [data](std::size_t at) { return static_cast<unsigned>(data[at] | (data[at + 1] << 8)); };
    auto u32 = [data](std::size_t at) {
        return static_cast<std::size_t>(data[at]) | (static_cast<std::size_t>(data[at + 1]) << 8) |
               (static_cast<std::size_t>(data[at + 2]) << 16) |
               (static_cast<std::size_t>(data[at + 3]) << 24);
    };
    if (u16(0) != 0 || u16(2) != 1 || u16(4) == 0) return kNoIcon;
    const std::size_t bytes = u32(kHeader + 8);
    const std::size_t offset = u32(kHeader + 12);
    if (bytes == 0 || offset > size || bytes > size - offset) return kNoIcon;
    // The call takes a non-const buffer: hand it a copy.
    std::vector<BYTE> image(data + offset, data + offset + bytes);
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                          0x00030000, 0, 0, LR_DEFAULTCOLOR);
    return FromNative<Hicon>(icon);
}

bool DestroyIcon(Hicon icon) { return ::DestroyIcon(win32::ToHicon(icon)) != FALSE; }

}  // namespace plat
