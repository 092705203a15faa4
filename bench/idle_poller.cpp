// idle_poller: the floor for a program that polls the foreground window every
// 100 ms. One hidden window, one 100 ms timer, one GetForegroundWindow per tick,
// nothing else. Vennik.exe's idle CPU and memory under Wine are compared with
// its own, so that Wine's share counts on both sides.
//
//   --ready   prints "ready <GetTickCount>" as it enters its loop (the start-up
//             reference: a program that does nothing before its loop)
//   --rearm   sets its timer again at the end of each tick, so that the 100 ms
//             run from the end of one tick to the next, the rule Vennik's watcher
//             keeps, in the plainest way (Windows' periodic timer keeps its own
//             phase, so a tick retrieved late is followed by a short pause)
//   --wait    no timer at all: a program that only waits in its message loop,
//             the floor for one that wakes only when the system has news
//
// WM_APP to its window returns the ticks so far; WM_CLOSE ends it.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

LRESULT g_ticks = 0;
bool g_rearm = false;
bool g_wait = false;
HWND volatile g_foreground = nullptr;  // read and kept, as a poller would

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      g_foreground = GetForegroundWindow();
      ++g_ticks;
      if (g_rearm) SetTimer(hwnd, 1, 100, nullptr);
      return 0;
    case WM_APP:
      return g_ticks;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool ready = false;
  for (int i = 1; i < argc; ++i) {
    ready = ready || std::strcmp(argv[i], "--ready") == 0;
    g_rearm = g_rearm || std::strcmp(argv[i], "--rearm") == 0;
    g_wait = g_wait || std::strcmp(argv[i], "--wait") == 0;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VennikIdlePoller";
  if (!RegisterClassW(&wc)) return 1;
  const wchar_t* caption = g_wait ? L"message waiter" : g_rearm ? L"idle poller, re-armed" : L"idle poller";
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, caption, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              wc.hInstance, nullptr);
  if (!hwnd || (!g_wait && !SetTimer(hwnd, 1, 100, nullptr))) return 1;
  if (ready) {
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
