// observer: watches from outside what the watcher's timing depends on, on the
// clock of GetTickCount, and prints one JSON line per finding.
//
//   observer watch HWND SECONDS   every millisecond: the foreground window (when it
//                                 changes), whether window HWND is visible, and when
//                                 a dialog ("#32770") once seen in front hides or goes:
//                                 a message box hides as its button is clicked
//   observer timer COUNT MS       a one-shot timer of MS re-armed at each tick, as
//                                 the watcher arms its own: the periods it gives
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int Watch(HWND watched, DWORD seconds) {
  HWND lastForeground = reinterpret_cast<HWND>(-1);
  int lastVisible = -1;
  std::vector<HWND> dialogs;
  const DWORD end = GetTickCount() + seconds * 1000;
  while (static_cast<LONG>(GetTickCount() - end) < 0) {
    const DWORD now = GetTickCount();
    HWND fg = GetForegroundWindow();
    if (fg != lastForeground) {
      char cls[64] = "";
      if (fg) GetClassNameA(fg, cls, sizeof cls);
      std::printf("{\"event\":\"foreground\",\"t\":%lu,\"hwnd\":%lld,\"class\":\"%s\"}\n", now,
                  static_cast<long long>(reinterpret_cast<INT_PTR>(fg)), cls);
      lastForeground = fg;
      if (std::strcmp(cls, "#32770") == 0 && std::find(dialogs.begin(), dialogs.end(), fg) == dialogs.end())
        dialogs.push_back(fg);
    }
    for (auto it = dialogs.begin(); it != dialogs.end();) {
      if (IsWindow(*it) && IsWindowVisible(*it)) {
        ++it;
        continue;
      }
      std::printf("{\"event\":\"hidden\",\"t\":%lu,\"hwnd\":%lld}\n", now,
                  static_cast<long long>(reinterpret_cast<INT_PTR>(*it)));
      it = dialogs.erase(it);
    }
    const int visible = IsWindowVisible(watched) ? 1 : 0;
    if (visible != lastVisible) {
      std::printf("{\"event\":\"visible\",\"t\":%lu,\"visible\":%d}\n", now, visible);
      lastVisible = visible;
    }
    std::fflush(stdout);
    Sleep(1);
  }
  return 0;
}

int g_left = 0;
DWORD g_last = 0;
std::vector<DWORD> g_periods;

void CALLBACK Tick(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  const DWORD now = GetTickCount();
  if (g_last) g_periods.push_back(now - g_last);
  g_last = now;
  if (--g_left > 0) SetTimer(hwnd, id, static_cast<UINT>(std::atoi(__argv[3])), Tick);
  else PostQuitMessage(0);
}

int Timer(int count, UINT ms) {
  HWND hwnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  g_left = count + 1;
  SetTimer(hwnd, 1, ms, Tick);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  std::vector<DWORD> sorted = g_periods;
  std::sort(sorted.begin(), sorted.end());
  unsigned long sum = 0;
  for (DWORD p : sorted) sum += p;
  std::printf("{\"event\":\"periods\",\"ms\":%u,\"count\":%zu,\"min\":%lu,\"median\":%lu,\"mean\":%.1f,\"max\":%lu}\n", ms,
              sorted.size(), sorted.front(), sorted[sorted.size() / 2], double(sum) / double(sorted.size()),
              sorted.back());
  DestroyWindow(hwnd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "watch") == 0)
    return Watch(reinterpret_cast<HWND>(static_cast<INT_PTR>(std::atoll(argv[2]))), DWORD(std::atol(argv[3])));
  if (argc == 4 && std::strcmp(argv[1], "timer") == 0) return Timer(std::atoi(argv[2]), UINT(std::atoi(argv[3])));
  std::puts("{\"error\":\"usage: observer watch HWND SECONDS | observer timer COUNT MS\"}");
  return 2;
}
