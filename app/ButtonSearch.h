// ButtonSearch.h: which button of a window the watcher presses, and which
// foreground windows it leaves alone.
//
// The lists come from WatchSettings: built in, or from the settings file.
// Whatever they say, the search returns a direct child of the window it is
// given, with one exception the user must ask for: the push buttons that
// Windows nests inside task dialogs (OptInSearch.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/settings/WatchSettings.h"
#include "platform/Platform.h"

// The built-in patterns in the ANSI code page, in table order, without those
// the code page cannot represent.
std::span<const std::string> AnsiAssentCaptions();

// True when `pattern` occurs in `text` beginning at a character boundary: an
// occurrence that would begin on the trail byte of a double-byte character
// does not count.
bool ContainsAtCharBoundary(std::string_view text, std::string_view pattern);

// The button the watcher presses in `parent` (the foreground window; 0: the
// desktop, so top-level windows), kNoWindow when there is none. First the
// direct children whose class is one of the exact button classes and whose
// upper-cased caption contains one of the words: classes outrank words, and
// within one class and word the children come in z-order. Only when that finds
// nothing, the searches the settings switch on, in this order: the class
// prefixes, then the task dialog's nested buttons (never for parent 0).
plat::Hwnd FindAssentButton(plat::Hwnd parent, const WatchSettings& settings = BuiltInWatchSettings());

// The first of `windows` whose upper-cased caption (at most 255 bytes) contains
// one of the words: words in their order, and for one word the windows in the
// order given. Each caption is read once.
plat::Hwnd FirstWithWord(std::span<const plat::Hwnd> windows, const std::vector<std::string>& words);

// Why a foreground window is not searched.
enum class Leave { kNo, kTitle, kProgram, kProgramUnknown };

// Whether the settings keep the watcher's hands off `window`: its upper-cased
// title contains one of the ignored titles, or its program file is one of the
// ignored programs. A window whose program cannot be queried (it has gone, or
// belongs to another user or a protected process) is left alone whenever
// programs are listed at all: the user asked to keep away from some programs
// and it may be one of them. With no ignore lists nothing is read. A
// foreground of 0 has no title and no program.
Leave LeaveAlone(plat::Hwnd window, const WatchSettings& settings);

// The file-name part of a program path, ASCII letters in lower case, matched
// against the ignored names (already in that form).
bool ProgramListed(std::string_view programPathUtf8, const std::vector<std::string>& names);
