// WindowFacts.h: what Vennik reads of another program's window: its text, its
// class name, its program and that program's rights, and whether the window is
// one of our own.
//
// One rule for buffers: a window's text is read up to the capacity its caller
// gives (a caption takes part in the match with at most 255 bytes, a title is
// read whole); a class name is always read whole, up to the 256 characters
// Windows allows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Platform.h"

// A caption takes part in the match with at most this many bytes, less one for
// the terminating zero: the 256-byte buffer of old.
inline constexpr int kCaptionBufferSize = 256;
// Windows allows class names of up to 256 characters, and a zero after them.
inline constexpr int kClassNameBufferSize = 257;

// The window's text, at most capacity - 1 bytes of the ANSI code page; empty
// when it cannot be read.
std::string WindowText(plat::Hwnd window, int capacity = kCaptionBufferSize);
// The same in upper case, as the system's code page upper-cases it.
std::string UpperWindowText(plat::Hwnd window, int capacity = kCaptionBufferSize);
// The window's class name, whole; empty when it cannot be read.
std::string WindowClass(plat::Hwnd window);
// The full path of the program file behind the window, UTF-8; nothing when
// its process cannot be asked (it has gone, or the system will not tell).
std::optional<std::string> WindowProgramPath(plat::Hwnd window);
// Whether the window belongs to this program.
bool IsOurWindow(plat::Hwnd window);

// Our own integrity level; nothing when it cannot be asked.
std::optional<std::uint32_t> OurIntegrityLevel();
// Whether the window's program runs at a higher integrity level than `ours`
// (elevated, or a system program): it would refuse our messages. False when
// either level is unknown.
bool RunsWithMoreRights(plat::Hwnd window, std::optional<std::uint32_t> ours);
