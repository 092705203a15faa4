// How the probes see a window and a process: the facts the e2e driver checks.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace probe {

std::string Utf8(const std::wstring& s);
std::wstring Wide(const char* s);

// The running processes as one snapshot shows them. A look at many windows
// takes one snapshot and asks it for each window: a snapshot costs a round trip
// to the server and a copy of every process's entry, up to a second under load.
class Processes {
public:
  // Takes the snapshot; when that fails, ok() is false and error() says why.
  Processes();
  bool ok() const { return error_ == 0; }
  DWORD error() const { return error_; }
  // The file name of a process's executable ("Vennik.exe"), empty when it is not listed.
  std::wstring ImageOf(DWORD pid) const;
  // Whether that process's executable has this file name (any case).
  bool Runs(DWORD pid, const std::wstring& image) const;

private:
  std::vector<std::pair<DWORD, std::wstring>> entries_;
  DWORD error_ = 0;
};

// Whether the shell gives the window a taskbar button: a visible window that is
// either marked WS_EX_APPWINDOW, or unowned and not a tool window.
bool ShowsTaskbarButton(HWND hwnd);

// One JSON object with class, caption, styles, owner, rectangles, visibility, the
// awareness of the scale its program declared; the image of its process from `processes`.
std::string DescribeWindow(HWND hwnd, const Processes& processes);

// The version of the Wine that runs this program ("10.0"), empty on Windows: ntdll's
// wine_get_version, which only Wine's ntdll has. The tests name the Wine that departs
// from what Windows does by it.
std::string WineVersion();

}  // namespace probe
