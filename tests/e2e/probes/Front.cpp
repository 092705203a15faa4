#include "Front.h"

namespace probe {
namespace {

// One window per probe comes to the front: when its request began.
DWORD g_since = 0;
bool g_asking = false;

}  // namespace

bool ComeToFront(HWND hwnd) {
  if (!g_asking) {
    g_asking = true;
    g_since = GetTickCount();
  }
  SetForegroundWindow(hwnd);
  if (GetForegroundWindow() == hwnd || GetTickCount() - g_since >= kFrontDeadlineMs) {
    KillTimer(hwnd, kFrontTimer);
    g_asking = false;
    return true;
  }
  SetTimer(hwnd, kFrontTimer, 50, nullptr);
  return false;
}

}  // namespace probe
