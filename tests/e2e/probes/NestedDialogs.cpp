// NestedDialogs.cpp: the two dialogs of NestedDialogs.h, each reporting as JSON
// lines: "shown" once it is in front, a "click" per BN_CLICKED that reaches the
// dialog (with the button's caption, id, style and the classes of its parents),
// and "result" when it ends.
//
// taskdialog: a real dialog (DialogBoxIndirectParam, class "#32770") whose
//   buttons sit where Windows puts a task dialog's: dialog -> "DirectUIHWND" ->
//   one "CtrlNotifySink" per button -> "Button". The sink passes its button's
//   WM_COMMAND up to the dialog, as on Windows; the dialog ends with the id of
//   the first button clicked. Buttons: はい (IDYES) and いいえ (IDNO) push
//   buttons, and a command link captioned OK (id 1001).
// winforms: a form of WinForms' window class holding two owner-drawn buttons of
//   WinForms' button class (a superclass of BUTTON, as WinForms registers it),
//   キャンセル and OK, as direct children. It ends 500 ms after the first click,
//   so that every message of one press arrives.
//
// Both end on WM_CLOSE or after S seconds (default 30).
#include "NestedDialogs.h"

#include "Describe.h"
#include "Front.h"
#include "Json.h"

#include <windows.h>

namespace probe {
namespace {

constexpr DWORD kBsCommandLink = 0x0000000E;  // Vista's command-link button kind
constexpr int kCommandLinkId = 1001;
constexpr UINT_PTR kLifetimeTimer = 2;
constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kShowMessage = WM_APP + 1;

DWORD g_shownAt = 0;
UINT g_seconds = 30;
std::wstring g_caption = L"probe dialog";
std::string g_end = "timeout";
std::string g_firstClick;
int g_clicks = 0;

bool ReadOptions(const std::vector<std::wstring>& args) {
  for (size_t i = 2; i + 1 < args.size(); i += 2) {
    if (args[i] == L"--caption") g_caption = args[i + 1];
    else if (args[i] == L"--seconds") g_seconds = UINT(_wtoi(args[i + 1].c_str()));
    else return false;
  }
  return true;
}

void PrintShown(HWND hwnd);
// Brings the window to the front and reports it as shown once it is there.
void ComeToFrontAndReport(HWND hwnd) {
  if (ComeToFront(hwnd)) PrintShown(hwnd);
}

void PrintShown(HWND hwnd) {
  g_shownAt = GetTickCount();
  JsonLine line;
  line.str("event", "shown").num("hwnd", (long long)(INT_PTR)hwnd).num("t", g_shownAt);
  AddForeground(line, hwnd);
  line.flag("visible", IsWindowVisible(hwnd) != FALSE).print();
}

void PrintClick(HWND button) {
  wchar_t text[64] = {}, cls[128] = {};
  GetWindowTextW(button, text, 64);
  GetClassNameW(button, cls, 128);
  const DWORD now = GetTickCount();
  ++g_clicks;
  if (g_clicks == 1) g_firstClick = Utf8(text);
  // The classes from the button's parent up to the top-level window.
  std::string parents = "[";
  for (HWND p = GetAncestor(button, GA_PARENT); p && p != GetDesktopWindow(); p = GetAncestor(p, GA_PARENT)) {
    wchar_t name[128] = {};
    GetClassNameW(p, name, 128);
    parents += (parents.size() > 1 ? ",\"" : "\"") + Utf8(name) + "\"";
  }
  parents += "]";
  JsonLine()
      .str("event", "click")
      .str("class", Utf8(cls))
      .raw("parents", parents)
      .str("caption", Utf8(text))
      .num("id", GetDlgCtrlID(button))
      .num("style", (long long)(GetWindowLongW(button, GWL_STYLE) & 0xFFFF))
      .num("t", now)
      .num("ms", long(now - g_shownAt))
      .print();
}

void PrintResult(long long result) {
  const DWORD now = GetTickCount();
  JsonLine()
      .str("event", "result")
      .num("result", result)
      .str("end", g_end)
      .str("pressed", g_firstClick)
      .num("clicks", g_clicks)
      .num("t", now)
      .print();
}

HWND Make(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
  return CreateWindowExW(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// --- the task dialog's tree -------------------------------------------------------------

// The sink passes its button's notifications up to the dialog.
LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) return SendMessageW(GetAncestor(hwnd, GA_ROOT), msg, wp, lp);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void BuildTree(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  HWND host = Make(L"DirectUIHWND", L"", 0, 0, 0, client.right, client.bottom, dialog, 0);
  struct {
    const wchar_t* caption;
    int id;
    DWORD kind;
    RECT at;
  } buttons[] = {
      {L"OK", kCommandLinkId, kBsCommandLink, {20, 20, 380, 70}},
      {L"はい(&Y)", IDYES, BS_DEFPUSHBUTTON, {180, 100, 270, 128}},
      {L"いいえ(&N)", IDNO, BS_PUSHBUTTON, {280, 100, 370, 128}},
  };
  for (const auto& b : buttons) {
    const int w = b.at.right - b.at.left, h = b.at.bottom - b.at.top;
    HWND sink = Make(L"CtrlNotifySink", L"", 0, b.at.left, b.at.top, w, h, host, 0);
    Make(L"BUTTON", b.caption, b.kind | WS_TABSTOP, 0, 0, w, h, sink, b.id);
  }
}

INT_PTR CALLBACK TaskDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowTextW(hwnd, g_caption.c_str());
      BuildTree(hwnd);
      SetTimer(hwnd, kLifetimeTimer, g_seconds * 1000, nullptr);
      PostMessageW(hwnd, kShowMessage, 0, 0);  // once the dialog is on the screen
      return FALSE;
    case kShowMessage:
      // The modal loop would show the dialog only once its queue is idle: shown
      // here, before it is brought to the front, as a task dialog comes up.
      ShowWindow(hwnd, SW_SHOWNORMAL);
      UpdateWindow(hwnd);
      ComeToFrontAndReport(hwnd);
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED && lp) {
        PrintClick(reinterpret_cast<HWND>(lp));
        if (g_clicks == 1) {
          g_end = "clicked";
          EndDialog(hwnd, LOWORD(wp));
        }
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {  // the close box
        g_end = "closed";
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_TIMER:
      if (wp == kFrontTimer) ComeToFrontAndReport(hwnd);
      else EndDialog(hwnd, 0);
      return TRUE;
  }
  return FALSE;
}

// --- WinForms' classes ------------------------------------------------------------------

constexpr const wchar_t* kFormClass = L"WindowsForms10.Window.8.app.0.2bf8098_r6_ad1";
constexpr const wchar_t* kButtonClass = L"WindowsForms10.BUTTON.app.0.2bf8098_r6_ad1";

HWND g_form = nullptr;

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DRAWITEM: {  // WinForms paints its buttons itself
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
      FrameRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_WINDOWTEXT));
      wchar_t text[64] = {};
      GetWindowTextW(item->hwndItem, text, 64);
      RECT r = item->rcItem;
      SetBkMode(item->hDC, TRANSPARENT);
      DrawTextW(item->hDC, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED && lp) {
        PrintClick(reinterpret_cast<HWND>(lp));
        if (g_clicks == 1) SetTimer(hwnd, kCloseTimer, 500, nullptr);
      }
      return 0;
    case kShowMessage:
      ComeToFrontAndReport(hwnd);
      return 0;
    case WM_TIMER:
      if (wp == kFrontTimer) {
        ComeToFrontAndReport(hwnd);
        return 0;
      }
      g_end = wp == kCloseTimer ? "clicked" : "timeout";
      DestroyWindow(hwnd);
      return 0;
    case WM_CLOSE:
      g_end = "closed";
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// WinForms registers its button class as a superclass of BUTTON: the system's
// button procedure under a class name of its own.
bool RegisterWinFormsButton(HINSTANCE inst) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(nullptr, L"BUTTON", &wc)) return false;
  wc.hInstance = inst;
  wc.lpszClassName = kButtonClass;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace

int TaskDialogTree(const std::vector<std::wstring>& args) {
  if (!ReadOptions(args)) return JsonLine().str("error", "unknown option").print(), 2;
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = L"DirectUIHWND";
  RegisterClassW(&wc);
  wc.lpfnWndProc = SinkProc;
  wc.lpszClassName = L"CtrlNotifySink";
  RegisterClassW(&wc);

  // An empty template: the tree is made in WM_INITDIALOG.
  alignas(4) WORD buffer[32] = {};
  auto* t = reinterpret_cast<DLGTEMPLATE*>(buffer);
  t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t->cx = 260;  // dialog units
  t->cy = 90;
  // After the template: no menu, the standard class, an empty title (three zero words).
  const INT_PTR result = DialogBoxIndirectParamW(inst, t, nullptr, TaskDialogProc, 0);
  PrintResult(result);
  return 0;
}

int WinFormsDialog(const std::vector<std::wstring>& args) {
  if (!ReadOptions(args)) return JsonLine().str("error", "unknown option").print(), 2;
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpfnWndProc = FormProc;
  wc.lpszClassName = kFormClass;
  RegisterClassW(&wc);
  if (!RegisterWinFormsButton(inst)) return JsonLine().str("error", "no BUTTON class to build on").print(), 1;

  g_form = CreateWindowExW(WS_EX_DLGMODALFRAME, kFormClass, g_caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           (1024 - 300) / 2, 300, 300, 150, nullptr, nullptr, inst, nullptr);
  if (!g_form) return JsonLine().str("error", "CreateWindowEx failed").print(), 1;
  Make(kButtonClass, L"キャンセル", BS_OWNERDRAW, 30, 70, 110, 28, g_form, IDCANCEL);
  Make(kButtonClass, L"OK", BS_OWNERDRAW, 160, 70, 110, 28, g_form, IDOK);
  ShowWindow(g_form, SW_SHOWNORMAL);
  UpdateWindow(g_form);
  PostMessageW(g_form, kShowMessage, 0, 0);  // brought to the front once the loop runs
  SetTimer(g_form, kLifetimeTimer, g_seconds * 1000, nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  PrintResult(0);
  return 0;
}

}  // namespace probe
