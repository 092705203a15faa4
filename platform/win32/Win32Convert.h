// Win32Convert.h: conversions between the seam's types and the Win32 ones,
// shared by the files of the Win32 backend only.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace plat::win32 {

inline HWND ToHwnd(Hwnd h) noexcept { return reinterpret_cast<HWND>(Raw(h)); }
inline HRGN ToHrgn(Hrgn h) noexcept { return reinterpret_cast<HRGN>(Raw(h)); }
inline HBITMAP ToHbitmap(Hbitmap h) noexcept { return reinterpret_cast<HBITMAP>(Raw(h)); }
inline HICON ToHicon(Hicon h) noexcept { return reinterpret_cast<HICON>(Raw(h)); }
inline HMENU ToHmenu(Hmenu h) noexcept { return reinterpret_cast<HMENU>(Raw(h)); }
inline HDC ToHdc(Hdc h) noexcept { return reinterpret_cast<HDC>(Raw(h)); }
inline HMONITOR ToHmonitor(Hmonitor h) noexcept { return reinterpret_cast<HMONITOR>(Raw(h)); }

template <class H, class N>
H FromNative(N native) noexcept {
    return H{reinterpret_cast<std::uintptr_t>(native)};
}

inline RECT ToRect(const Rect& r) noexcept { return RECT{r.left, r.top, r.right, r.bottom}; }
inline Rect FromRect(const RECT& r) noexcept {
    return Rect{static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top),
                static_cast<std::int32_t>(r.right), static_cast<std::int32_t>(r.bottom)};
}

// UTF-8 to UTF-16 for the wide calls; invalid sequences become U+FFFD, which is
// good enough for texts of our own.
std::wstring Widen(std::string_view utf8);
// UTF-16 to UTF-8, for what the wide calls return (paths, folder names).
std::string Narrow(std::wstring_view wide);

}  // namespace plat::win32
