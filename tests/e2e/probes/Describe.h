// How the probes see a window and a process: the facts the e2e driver checks.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace probe {

std::string Utf8(const std::wstring& s);
std::wstring Wide(const char* s);

// The file name of a process's executable ("Vennik.exe"), empty when it cannot be read.
std::wstring ProcessImage(DWORD pid);

// The ids of the running processes whose executable has that file name (any case).
std::vector<DWORD> ProcessesOf(const std::wstring& image);

// Whether the shell gives the window a taskbar button: a visible window that is
// either marked WS_EX_APPWINDOW, or unowned and not a tool window.
bool ShowsTaskbarButton(HWND hwnd);

// One JSON object with class, caption, styles, owner, rectangles, visibility.
std::string DescribeWindow(HWND hwnd);

}  // namespace probe
