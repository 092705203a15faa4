// idle_baseline: a minimal Windows program with one hidden window and a message
// loop, nothing else. Its idle CPU and memory under Wine are what Vennik.exe's
// are compared against, so that Wine's own share counts on both sides.
// With --ready it prints "ready" as it enters the loop (start-up reference).
// WM_CLOSE to its window ends it.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VennikIdleBaseline";
  if (!RegisterClassW(&wc)) return 1;
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"idle baseline", WS_POPUP, 0, 0, 1, 1,
                              nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) return 1;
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
