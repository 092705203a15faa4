/*
 * Turns a window handle into one line of JSON, joining what the window manager reports with the
 * process names held in a snapshot. Processes copies the process list once in its constructor, and
 * later lookups search that copy, so a process started afterwards is not found. DescribeWindow
 * asks the system for the window's current state and converts its wide strings to UTF-8 before
 * they reach the JSON writer.
 */
#include "Describe.h"

#include "Json.h"

#include <tlhelp32.h>

namespace probe {

std::string Utf8(const std::wstring& s) {
  // A length of zero makes WideCharToMultiByte fail, so empty input returns here.
  if (s.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring Wide(const char* s) {
  // With length -1 the count includes the terminating zero: "OK" gives 3, and the resize below
  // leaves 2. A failed conversion gives 0; the buffer still gets one element, so that resize
  // yields an empty string instead of wrapping around.
  int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring out(size_t(n > 0 ? n : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s, -1, out.data(), n);
  out.resize(out.size() - 1);
  return out;
}

Processes::Processes() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) {
    error_ = GetLastError();
    if (error_ == 0) error_ = ERROR_GEN_FAILURE;
    return;
  }
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL ok = Process32FirstW(snap, &entry); ok; ok = Process32NextW(snap, &entry))
    entries_.emplace_back(entry.th32ProcessID, entry.szExeFile);
  // The list ends with ERROR_NO_MORE_FILES; anything else cut it short.
  const DWORD end = GetLastError();
  // Entries read before an early end stay in the list, though ok() is then false.
  if (end != ERROR_NO_MORE_FILES) error_ = end ? end : ERROR_GEN_FAILURE;
  CloseHandle(snap);
}

std::wstring Processes::ImageOf(DWORD pid) const {
  for (const auto& [id, image] : entries_)
    if (id == pid) return image;
  return {};
}

bool Processes::Runs(DWORD pid, const std::wstring& image) const {
  for (const auto& [id, name] : entries_)
    if (id == pid) return _wcsicmp(name.c_str(), image.c_str()) == 0;
  // An unlisted process matches no name, not even an empty one.
  return false;
}

bool ShowsTaskbarButton(HWND hwnd) {
  if (!IsWindowVisible(hwnd)) return false;
  LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  // This style wins over both an owner and WS_EX_TOOLWINDOW.
  if (ex & WS_EX_APPWINDOW) return true;
  return GetWindow(hwnd, GW_OWNER) == nullptr && !(ex & WS_EX_TOOLWINDOW);
}

static std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[256] = {};
  GetClassNameW(hwnd, buf, 256);
  return buf;
}

static std::wstring CaptionOf(HWND hwnd) {
  // WM_GETTEXT through GetWindowText only reads our own windows' text when the
  // owner thread answers; InternalGetWindowText reads the stored caption of any window.
  wchar_t buf[512] = {};
  InternalGetWindowText(hwnd, buf, 512);
  return buf;
}

std::string WineVersion() {
  using GetVersion = const char*(CDECL*)();
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const FARPROC found = ntdll ? GetProcAddress(ntdll, "wine_get_version") : nullptr;
  if (!found) return {};
  const char* version = reinterpret_cast<GetVersion>(reinterpret_cast<void*>(found))();
  return version ? version : "";
}

std::string DescribeWindow(HWND hwnd, const Processes& processes) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  RECT w{}, c{};
  GetWindowRect(hwnd, &w);
  GetClientRect(hwnd, &c);
  JsonLine j;
  // Styles pass through DWORD to stay positive: WS_POPUP (0x80000000) prints as 2147483648, not as
  // a negative number.
  j.num("hwnd", (long long)(INT_PTR)hwnd)
      .num("pid", pid)
      .str("image", Utf8(processes.ImageOf(pid)))
      .str("class", Utf8(ClassOf(hwnd)))
      .str("caption", Utf8(CaptionOf(hwnd)))
      .num("style", (long long)(DWORD)GetWindowLongPtrW(hwnd, GWL_STYLE))
      .num("exstyle", (long long)(DWORD)GetWindowLongPtrW(hwnd, GWL_EXSTYLE))
      .num("owner", (long long)(INT_PTR)GetWindow(hwnd, GW_OWNER))
      .num("parent", (long long)(INT_PTR)GetAncestor(hwnd, GA_PARENT))
      .num("id", (long long)GetWindowLongPtrW(hwnd, GWLP_ID))
      .ints("rect", {w.left, w.top, w.right, w.bottom})
      .ints("client", {c.right - c.left, c.bottom - c.top})
      .flag("visible", IsWindowVisible(hwnd) != FALSE)
      .flag("taskbar", ShowsTaskbarButton(hwnd))
      // What the window's program declared: 0 unaware of the scale, 1 of the system's, 2 per monitor.
      .num("awareness", (long long)GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(hwnd)));
  return j.text();
}

}  // namespace probe
