// ButtonSearch.h: which button of a window the watcher presses.
//
// The tables are built in; their order is the order of search. Captions of
// other programs are ANSI text of the system's code page, so the patterns are
// converted to that code page once, on first use; a pattern the code page
// cannot represent is dropped and never matches.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/Platform.h"

// Window classes of push buttons.
inline constexpr const char* ButtonClasses[] = {"TButton", "Button"};
// Caption patterns, UTF-8; all upper case or caseless.
inline constexpr const char* AssentCaptions[] = {"OK", "YES", "はい"};

// A caption takes part in the match with at most this many bytes (the rest of
// a 256-byte buffer holds the terminating zero).
inline constexpr int kCaptionBufferSize = 256;

// The patterns of AssentCaptions in the ANSI code page, in table order, without
// those the code page cannot represent.
std::span<const std::string> AnsiAssentCaptions();

// True when `pattern` occurs in `text` beginning at a character boundary: an
// occurrence that would begin on the trail byte of a double-byte character
// does not count.
bool ContainsAtCharBoundary(std::string_view text, std::string_view pattern);

// The first direct child of `parent` (0: the desktop, so top-level windows)
// whose class is one of ButtonClasses and whose upper-cased caption contains
// one of the patterns; classes outrank patterns, and within one class and
// pattern the children come in z-order. kNoWindow when there is none.
plat::Hwnd FindAssentButton(plat::Hwnd parent);
