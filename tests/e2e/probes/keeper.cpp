// keeper: holds the Wine prefix's virtual desktop (and its taskbar) open for the
// length of a test run; the desktop goes away when the prefix's last program ends.
// Prints "ready" once the taskbar exists, then sleeps until the harness ends it. It
// waits for the taskbar as long as it takes: under load the desktop's first start
// can take a minute, and the harness, which started it, keeps the one deadline.
#include <windows.h>

#include <cstdio>

int main() {
  // Touching the desktop makes Wine start it (and its taskbar) for this prefix.
  GetDesktopWindow();
  while (!FindWindowW(L"Shell_TrayWnd", nullptr)) Sleep(50);
  std::puts("ready");
  std::fflush(stdout);
  Sleep(INFINITE);
}
