// hung: a dialog whose push button stops answering once it is pressed, for the
// test of a target whose program hangs in the middle of a press.
//
//   hung --caption C [--sleep-ms N]
//     a window with one "TButton" captioned OK, brought to the front; prints
//     {"event":"shown"} once it is there (Front.h). The button's first WM_LBUTTONDOWN prints {"event":"down"}
//     and then its thread sleeps N ms (default 15000) without handling anything.
//     Awake again, it prints {"event":"awake"}, handles whatever is still on its
//     way for one more second, and prints {"event":"result"} with the counts of
//     the messages the button received and the times the commands were posted.
#include "Front.h"
#include "Json.h"

#include <windows.h>

#include <string>
#include <vector>

using namespace probe;

namespace {

DWORD g_sleepMs = 15000;
HWND g_dialog = nullptr;
int g_command = 0, g_down = 0, g_up = 0;
// When each WM_COMMAND was posted (its message time): one press posts one.
std::string g_commandTimes = "[";
constexpr UINT_PTR kCloseTimer = 1;

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (g_command++) g_commandTimes += ',';
      g_commandTimes += std::to_string(static_cast<DWORD>(GetMessageTime()));
      return 0;
    case WM_LBUTTONUP: ++g_up; return 0;
    case WM_LBUTTONDOWN:
      if (++g_down == 1) {
        JsonLine().str("event", "down").num("t", GetTickCount()).print();
        Sleep(g_sleepMs);
        JsonLine().str("event", "awake").num("t", GetTickCount()).print();
        SetTimer(g_dialog, kCloseTimer, 1000, nullptr);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWTEXT));
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, L"OK", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void PrintShown() {
  JsonLine line;
  line.str("event", "shown").num("hwnd", (long long)(INT_PTR)g_dialog).num("t", GetTickCount());
  AddForeground(line, g_dialog);
  line.print();
}

LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kFrontTimer) {
        if (ComeToFront(hwnd)) PrintShown();
        return 0;
      }
      DestroyWindow(hwnd);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv, argv + argc);
  std::wstring caption = L"hung probe";
  for (size_t i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == L"--caption") caption = args[i + 1];
    else if (args[i] == L"--sleep-ms") g_sleepMs = DWORD(_wtoi(args[i + 1].c_str()));
    else return JsonLine().str("error", "usage: see the head of hung.cpp").print(), 2;
  }
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpfnWndProc = DialogProc;
  wc.lpszClassName = L"VennikHungDialog";
  RegisterClassW(&wc);
  wc.lpfnWndProc = ButtonProc;
  wc.lpszClassName = L"TButton";
  RegisterClassW(&wc);

  g_dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, L"VennikHungDialog", caption.c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU, 380, 300, 260, 150, nullptr, nullptr, inst, nullptr);
  if (!g_dialog) return JsonLine().str("error", "CreateWindowEx failed").print(), 1;
  CreateWindowExW(0, L"TButton", L"OK", WS_CHILD | WS_VISIBLE, 75, 70, 110, 26, g_dialog,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)), inst, nullptr);
  ShowWindow(g_dialog, SW_SHOWNORMAL);
  UpdateWindow(g_dialog);
  if (ComeToFront(g_dialog)) PrintShown();

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  JsonLine()
      .str("event", "result")
      .num("t", GetTickCount())
      .raw("tbutton", JsonLine().num("command", g_command).num("down", g_down).num("up", g_up).text())
      .raw("commands", g_commandTimes + "]")
      .print();
  return 0;
}
