// keeper: holds the Wine prefix's virtual desktop (and its taskbar) open for the
// length of a test run; the desktop goes away when the prefix's last program ends.
// Prints "ready" once the taskbar exists, then sleeps until the harness ends it.
#include <windows.h>

#include <cstdio>

int main() {
  // Touching the desktop makes Wine start it (and its taskbar) for this prefix.
  GetDesktopWindow();
  for (int waited = 0; waited < 30000 && !FindWindowW(L"Shell_TrayWnd", nullptr); waited += 50) Sleep(50);
  std::puts(FindWindowW(L"Shell_TrayWnd", nullptr) ? "ready" : "ready (no taskbar)");
  std::fflush(stdout);
  Sleep(INFINITE);
}
