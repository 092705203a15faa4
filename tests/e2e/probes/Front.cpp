/*
 * Asks for a window to be in front and keeps the request's progress in file-level state between
 * calls. Each ComeToFront call advances that state, and the timer it sets brings about the next
 * one; AddForeground reports what is in front at that moment.
 */
#include "Front.h"

#include <string>

namespace probe {
namespace {

enum class State { kIdle, kAsking, kWatching };

// One window per probe comes to the front: where its request stands.
State g_state = State::kIdle;
DWORD g_since = 0;

std::string Narrow(const wchar_t* text) {
  char out[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out - 1, nullptr, nullptr);
  return out;
}

}  // namespace

bool ComeToFront(HWND hwnd, void (*onLateFront)(DWORD)) {
  // Past the deadline it only looks and no longer asks. It returns false even on success, so the
  // caller does not report the window as shown twice.
  if (g_state == State::kWatching) {
    if (GetForegroundWindow() != hwnd) return false;
    KillTimer(hwnd, kFrontTimer);
    g_state = State::kIdle;
    const DWORD now = GetTickCount();
    JsonLine().str("event", "front").num("hwnd", (long long)(INT_PTR)hwnd).num("t", now).print();
    if (onLateFront) onLateFront(now);
    return false;
  }
  if (g_state == State::kIdle) {
    g_state = State::kAsking;
    g_since = GetTickCount();
  }
  BringWindowToTop(hwnd);
  SetForegroundWindow(hwnd);
  if (GetForegroundWindow() == hwnd) {
    KillTimer(hwnd, kFrontTimer);
    g_state = State::kIdle;
    return true;
  }
  // Set before the deadline test, because watching needs the ticks too. Reusing the id replaces
  // the running timer.
  SetTimer(hwnd, kFrontTimer, 50, nullptr);
  // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x100 gives 512 ms.
  if (GetTickCount() - g_since < kFrontDeadlineMs) return false;
  g_state = State::kWatching;
  return true;
}

void AddForeground(JsonLine& line, HWND hwnd) {
  const HWND front = GetForegroundWindow();
  line.flag("foreground", front == hwnd);
  if (front == hwnd) return;
  wchar_t cls[128] = {}, caption[256] = {};
  DWORD pid = 0;
  // There may be no foreground window; the object then carries zeros and empty strings.
  if (front) {
    GetClassNameW(front, cls, 128);
    InternalGetWindowText(front, caption, 256);
    GetWindowThreadProcessId(front, &pid);
  }
  line.raw("front_is", JsonLine()
                           .num("hwnd", (long long)(INT_PTR)front)
                           .str("class", Narrow(cls))
                           .str("caption", Narrow(caption))
                           .num("pid", pid)
                           .text());
}

}  // namespace probe
