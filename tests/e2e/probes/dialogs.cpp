// dialogs: real dialogs for Vennik to answer, each reporting what happened to it as JSON
// lines with GetTickCount timestamps, so that the driver can measure the answer.
//
//   dialogs msgbox okcancel|yesno --caption C [--text T]
//       one MessageBoxA; prints {"event":"shown"} when the box is activated and
//       {"event":"result"} with the button that ended it
//   dialogs custom --caption C [--seconds S] [--stays] then, left to right, any of
//       --button TEXT    a push button of class "Button"
//       --tbutton TEXT   a window of our own class "TButton" that records the messages it gets
//       --panel TEXT     a child panel holding a "Button" (a grandchild of the dialog)
//     prints "shown" once it is in front (or "front" when it came there late: Front.h), a "click" per click with its button, and "result" when the dialog
//     ends: 500 ms after the first click (so that every message of one press arrives;
//     never with --stays, whose buttons close nothing), on WM_CLOSE, or after S seconds
//     (default 30).
//   dialogs taskdialog|winforms --caption C [--seconds S]
//       a task dialog's window tree, or WinForms' owner-drawn buttons: NestedDialogs.cpp
#include "Json.h"

#include "Describe.h"
#include "Front.h"
#include "NestedDialogs.h"

#include <windows.h>

#include <string>
#include <vector>

using namespace probe;

namespace {

DWORD g_shownAt = 0;
HWND g_dialog = nullptr;

std::string Ansi(const std::wstring& s) {
  int n = WideCharToMultiByte(CP_ACP, 0, s.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, s.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

void PrintShown(HWND hwnd) {
  g_shownAt = GetTickCount();
  JsonLine line;
  line.str("event", "shown").num("hwnd", (long long)(INT_PTR)hwnd).num("t", g_shownAt);
  AddForeground(line, hwnd);
  line.print();
}

// A dialog that came to the front only after "shown" (the driver clicked it): the
// watcher could first see it then, so its press is timed from then.
void FrontAtLast(DWORD at) { g_shownAt = at; }

// --- message boxes -------------------------------------------------------------------

HHOOK g_hook = nullptr;

// The box is activated as it appears: the moment the watcher can first see it in front.
LRESULT CALLBACK CbtProc(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE && !g_shownAt) {
    HWND hwnd = reinterpret_cast<HWND>(wp);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    if (std::wstring(cls) == L"#32770") {
      g_shownAt = GetTickCount();
      JsonLine().str("event", "shown").num("hwnd", (long long)(INT_PTR)hwnd).num("t", g_shownAt).print();
    }
  }
  return CallNextHookEx(g_hook, code, wp, lp);
}

int MsgBox(const std::wstring& kind, const std::wstring& caption, const std::wstring& text) {
  UINT type = kind == L"yesno" ? MB_YESNO : MB_OKCANCEL;
  g_hook = SetWindowsHookExW(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
  // The ANSI call, as an ordinary program of the target system makes it.
  int result = MessageBoxA(nullptr, Ansi(text).c_str(), Ansi(caption).c_str(), type);
  DWORD now = GetTickCount();
  UnhookWindowsHookEx(g_hook);
  JsonLine().str("event", "result").num("result", result).num("t", now).num("ms", long(now - g_shownAt)).print();
  return 0;
}

// --- a dialog of our own ---------------------------------------------------------------

struct Control {
  std::wstring kind;  // "button", "tbutton" or "panel"
  std::wstring text;
  HWND hwnd = nullptr;  // the button itself (inside the panel for a panel)
};

std::vector<Control> g_controls;
int g_clicks = 0;
std::string g_firstClick;
// What the TButton windows received, as counts per message.
int g_tCommand = 0, g_tDown = 0, g_tUp = 0;
bool g_tPressed = false;

// --stays: a click closes nothing, as an OK that only opens something else.
bool g_stays = false;

constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT_PTR kLifetimeTimer = 2;

void Clicked(const char* cls, const std::wstring& text) {
  DWORD now = GetTickCount();
  ++g_clicks;
  JsonLine()
      .str("event", "click")
      .str("class", cls)
      .str("caption", Utf8(text))
      .num("t", now)
      .num("ms", long(now - g_shownAt))
      .print();
  if (g_clicks == 1) {
    g_firstClick = std::string(cls) + ":" + Utf8(text);
    if (!g_stays) SetTimer(g_dialog, kCloseTimer, 500, nullptr);
  }
}

const Control* ControlOf(HWND hwnd) {
  for (const Control& c : g_controls)
    if (c.hwnd == hwnd) return &c;
  return nullptr;
}

// A stand-in for a class library's push button: our own class named "TButton". It
// counts a click as a button-down followed by a button-up, as a push button does.
LRESULT CALLBACK TButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: ++g_tCommand; return 0;
    case WM_LBUTTONDOWN: ++g_tDown; g_tPressed = true; return 0;
    case WM_LBUTTONUP:
      ++g_tUp;
      if (g_tPressed) {
        g_tPressed = false;
        if (const Control* c = ControlOf(hwnd)) Clicked("TButton", c->text);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWTEXT));
      wchar_t text[64] = {};
      GetWindowTextW(hwnd, text, 64);
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// The panel passes its button's notifications on, as a container control does.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) return SendMessageW(GetParent(hwnd), msg, wp, lp);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

std::string g_endReason = "timeout";

LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED && lp) {
        if (const Control* c = ControlOf(reinterpret_cast<HWND>(lp)))
          Clicked(c->kind == L"panel" ? "Button (in panel)" : "Button", c->text);
      }
      return 0;
    case WM_TIMER:
      if (wp == kFrontTimer) {
        if (ComeToFront(hwnd, FrontAtLast)) PrintShown(hwnd);
        return 0;
      }
      g_endReason = wp == kCloseTimer ? "clicked" : "timeout";
      DestroyWindow(hwnd);
      return 0;
    case WM_CLOSE:
      g_endReason = "closed";
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND Make(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
  return CreateWindowExW(0, cls, text.c_str(), style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

int Custom(const std::vector<std::wstring>& args) {
  std::wstring caption = L"probe dialog";
  UINT seconds = 30;
  for (size_t i = 2; i < args.size(); i += 2) {
    const std::wstring& key = args[i];
    if (key == L"--stays") {
      g_stays = true;
      --i;  // a switch without a value
      continue;
    }
    if (i + 1 >= args.size()) return JsonLine().str("error", "an option without its value").print(), 2;
    if (key == L"--caption") caption = args[i + 1];
    else if (key == L"--seconds") seconds = UINT(_wtoi(args[i + 1].c_str()));
    else if (key == L"--button") g_controls.push_back({L"button", args[i + 1]});
    else if (key == L"--tbutton") g_controls.push_back({L"tbutton", args[i + 1]});
    else if (key == L"--panel") g_controls.push_back({L"panel", args[i + 1]});
    else return JsonLine().str("error", "unknown option").print(), 2;
  }
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpfnWndProc = DialogProc;
  wc.lpszClassName = L"VennikProbeDialog";
  RegisterClassW(&wc);
  wc.lpfnWndProc = TButtonProc;
  wc.lpszClassName = L"TButton";
  RegisterClassW(&wc);
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = L"VennikProbePanel";
  RegisterClassW(&wc);

  const int width = 40 + 130 * int(g_controls.size() ? g_controls.size() : 1);
  g_dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, L"VennikProbeDialog", caption.c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU, (1024 - width) / 2, 300, width, 150,
                             nullptr, nullptr, inst, nullptr);
  if (!g_dialog) return JsonLine().str("error", "CreateWindowEx failed").print(), 1;
  int x = 20, id = 100;
  for (Control& c : g_controls) {
    if (c.kind == L"button") {
      c.hwnd = Make(L"BUTTON", c.text, BS_PUSHBUTTON, x, 70, 110, 26, g_dialog, id++);
    } else if (c.kind == L"tbutton") {
      c.hwnd = Make(L"TButton", c.text, 0, x, 70, 110, 26, g_dialog, id++);
    } else {
      HWND panel = Make(L"VennikProbePanel", L"", WS_BORDER, x, 50, 120, 60, g_dialog, id++);
      c.hwnd = Make(L"BUTTON", c.text, BS_PUSHBUTTON, 5, 16, 106, 26, panel, id++);
    }
    x += 130;
  }
  ShowWindow(g_dialog, SW_SHOWNORMAL);
  UpdateWindow(g_dialog);
  // The lifetime counts from the start; "shown" once the dialog is in front.
  SetTimer(g_dialog, kLifetimeTimer, seconds * 1000, nullptr);
  if (ComeToFront(g_dialog, FrontAtLast)) PrintShown(g_dialog);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DWORD now = GetTickCount();
  JsonLine()
      .str("event", "result")
      .str("end", g_endReason)
      .str("pressed", g_firstClick)
      .num("clicks", g_clicks)
      .num("t", now)
      .raw("tbutton", JsonLine().num("command", g_tCommand).num("down", g_tDown).num("up", g_tUp).text())
      .print();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv, argv + argc);
  std::wstring cmd = args.size() > 1 ? args[1] : L"";
  if (cmd == L"msgbox" && args.size() > 2) {
    std::wstring caption = L"probe", text = L"probe text";
    for (size_t i = 3; i + 1 < args.size(); i += 2) {
      if (args[i] == L"--caption") caption = args[i + 1];
      if (args[i] == L"--text") text = args[i + 1];
    }
    return MsgBox(args[2], caption, text);
  }
  if (cmd == L"custom") return Custom(args);
  if (cmd == L"taskdialog") return TaskDialogTree(args);
  if (cmd == L"winforms") return WinFormsDialog(args);
  JsonLine().str("error", "usage: see the head of dialogs.cpp").print();
  return 2;
}
