// MessageBoxes.cpp: message boxes.
#include "platform/win32/Win32Convert.h"

namespace plat {

// Blocks until the user answers and returns the id of the button chosen, or 0 if the box could not
// be shown.
int MessageBoxUtf8(Hwnd owner, std::string_view textUtf8, std::string_view captionUtf8,
                   std::uint32_t flags) {
    return ::MessageBoxW(win32::ToHwnd(owner), win32::Widen(textUtf8).c_str(),
                         win32::Widen(captionUtf8).c_str(), flags);
}

}  // namespace plat
