// tray_poller: the bare 100 ms poller (idle_poller.cpp) that also shows an icon in
// the notification area, as Vennik does. Its start to its icon is the floor for
// Vennik's start to its icon: the notification area needs SHELL32, which a
// program loads as it starts, and a round trip to the shell.
//
//   --ready   prints "ready <GetTickCount>" once the shell has taken the icon
//
// WM_CLOSE to its window removes the icon and ends it.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

HWND volatile g_foreground = nullptr;  // read and kept, as a poller would

NOTIFYICONDATAW IconData(HWND hwnd) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd;
  data.uID = 1;
  data.uFlags = NIF_ICON | NIF_MESSAGE;
  data.uCallbackMessage = WM_APP + 1;
  data.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  return data;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      g_foreground = GetForegroundWindow();
      return 0;
    case WM_CLOSE: {
      NOTIFYICONDATAW data = IconData(hwnd);
      Shell_NotifyIconW(NIM_DELETE, &data);
      DestroyWindow(hwnd);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VennikTrayPoller";
  if (!RegisterClassW(&wc)) return 1;
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"tray poller", WS_POPUP, 0, 0, 1, 1, nullptr,
                              nullptr, wc.hInstance, nullptr);
  if (!hwnd) return 1;
  NOTIFYICONDATAW data = IconData(hwnd);
  if (!Shell_NotifyIconW(NIM_ADD, &data) || !SetTimer(hwnd, 1, 100, nullptr)) return 1;
  if (argc > 1 && std::strcmp(argv[1], "--ready") == 0) {
    std::printf("ready %lu\n", GetTickCount());
    std::fflush(stdout);
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
