// winprobe: what the e2e driver sees and does on the Windows side. One command per
// run, one JSON object per output line; exit code 0 on success, 1 on a failure or a
// miss, 2 on misuse. Every failure says why on standard error, with the Windows error
// code where there is one (Failure.h).
//
//   winprobe screen                         screen size and DPI, code pages, colours, taskbar,
//                                           foreground, the Wine that runs it (null on Windows)
//   winprobe windows [--pid N] [--image I]  top-level windows, optionally of one process
//   winprobe children HWND                  child windows of a window
//   winprobe find [--caption T] [--class C] [--image I] [--timeout MS]
//   winprobe post HWND MSG WPARAM LPARAM    PostMessage
//   winprobe send HWND MSG WPARAM LPARAM    SendMessageTimeout, prints the result
//   winprobe foreground [HWND]              prints (or sets) the foreground window
//   winprobe msgbox --caption T --text T [--type N]   MessageBox, prints its result
//   winprobe colorwin X Y W H RRGGBB [--seconds S]    a top-most solid-coloured window
//   winprobe trayicon [--seconds S]         holds an icon in the notification area
//   winprobe taskbarpos                     what the shell reports for the taskbar (ABM_GETTASKBARPOS)
//   winprobe appbar [--setpos EDGE]         registers an app bar of its own (optionally claims
//                                           a 40-pixel strip at edge 0-3), then removes it: the
//                                           shell tells the other app bars their positions changed
//   winprobe movetray X Y W H               moves the taskbar window
//   winprobe move HWND X Y                  moves a window (keeps its size, z-order and activation)
//   winprobe menu HWND                      the items of a popup menu window ("#32768")
//   winprobe region HWND                    the window's region (GetWindowRgn) as rectangles,
//                                           relative to the window's top-left corner
//   winprobe menufont TEXT                  whether the menus' font draws each character of TEXT
//                                           (a glyph of its own or of a linked font) or a blank
//   winprobe traydelete HWND UID            takes an icon out of the notification area
//   winprobe trayprune                      has the notification area drop the icons of
//                                           programs that ended without taking them away
//   winprobe broadcast NAME                 posts the registered message NAME to every
//                                           top-level window (as a restarted shell does)
//   winprobe watch --image I [--seconds S]  prints, with the milliseconds since its start, each
//                                           change of which windows of that image show and of
//                                           the foreground window
//   winprobe trayclick HWND UID MSG [--button left|right] [--when-shown WND] [--timeout MS]
//                                           a click on an icon as the shell reports it: posts
//                                           MSG to HWND for the button going down and going up;
//                                           with --when-shown, first reports "waiting" and waits
//                                           until window WND is visible (a click that must fall
//                                           while it shows)
#include "Describe.h"
#include "Failure.h"
#include "Json.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <map>
#include <string>
#include <vector>

using namespace probe;

namespace {

using Args = std::vector<std::wstring>;

long long Number(const std::wstring& s) {
  return static_cast<long long>(std::wcstoll(s.c_str(), nullptr, 0));
}

HWND Handle(const std::wstring& s) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(Number(s))); }

// --name value pairs after the positional arguments.
std::map<std::wstring, std::wstring> Options(const Args& args, size_t from) {
  std::map<std::wstring, std::wstring> opts;
  for (size_t i = from; i + 1 < args.size(); i += 2) opts[args[i]] = args[i + 1];
  return opts;
}

std::wstring Get(const std::map<std::wstring, std::wstring>& o, const wchar_t* key) {
  auto it = o.find(key);
  return it == o.end() ? std::wstring() : it->second;
}

std::string HandleText(HWND hwnd) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", (long long)(INT_PTR)hwnd);
  return text;
}

struct Filter {
  std::wstring caption, cls, image;
  DWORD pid = 0;

  bool Matches(HWND hwnd, const Processes& processes) const {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (pid && owner != pid) return false;
    if (!image.empty() && !processes.Runs(owner, image)) return false;
    wchar_t buf[512] = {};
    if (!cls.empty()) {
      GetClassNameW(hwnd, buf, 512);
      if (cls != buf) return false;
    }
    if (!caption.empty()) {
      InternalGetWindowText(hwnd, buf, 512);
      if (caption != buf) return false;
    }
    return true;
  }
};

Filter FilterFrom(const std::map<std::wstring, std::wstring>& o) {
  Filter f;
  f.caption = Get(o, L"--caption");
  f.cls = Get(o, L"--class");
  f.image = Get(o, L"--image");
  f.pid = static_cast<DWORD>(Number(Get(o, L"--pid")));
  return f;
}

// The top-level windows that match, in z-order; false (and the failure
// reported) when the system could not list them.
bool TopLevel(const Filter& filter, const Processes& processes, std::vector<HWND>* found) {
  struct Ctx {
    const Filter* filter;
    const Processes* processes;
    std::vector<HWND>* found;
  } ctx{&filter, &processes, found};
  found->clear();
  if (!EnumWindows(
          [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(lp);
            if (c->filter->Matches(hwnd, *c->processes)) c->found->push_back(hwnd);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&ctx)))
    return FailedCall("EnumWindows"), false;
  return true;
}

// Whether the snapshot of the processes for one look at the windows was
// taken; reports the failure when not.
bool Taken(const Processes& processes) {
  if (processes.ok()) return true;
  Fail("CreateToolhelp32Snapshot or Process32Next failed", processes.error());
  return false;
}

int Screen() {
  Processes processes;
  if (!Taken(processes)) return 1;
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  HWND fg = GetForegroundWindow();
  const std::string wine = WineVersion();
  JsonLine line;
  line.num("cx", GetSystemMetrics(SM_CXSCREEN))
      .num("cy", GetSystemMetrics(SM_CYSCREEN))
      .num("dpi", GetDpiForSystem())
      .num("acp", GetACP())
      .num("oemcp", GetOEMCP())
      .num("btnface", (long long)GetSysColor(COLOR_BTNFACE))
      .num("highlight", (long long)GetSysColor(COLOR_HIGHLIGHT))
      .num("highlighttext", (long long)GetSysColor(COLOR_HIGHLIGHTTEXT))
      .num("menuhilight", (long long)GetSysColor(COLOR_MENUHILIGHT))
      .raw("tray", tray ? DescribeWindow(tray, processes) : "null")
      .raw("foreground", fg ? DescribeWindow(fg, processes) : "null");
  if (wine.empty())
    line.raw("wine", "null");
  else
    line.str("wine", wine);
  line.print();
  return 0;
}

int Windows(const Args& args) {
  Processes processes;
  std::vector<HWND> found;
  if (!Taken(processes) || !TopLevel(FilterFrom(Options(args, 2)), processes, &found)) return 1;
  for (HWND hwnd : found) std::printf("%s\n", DescribeWindow(hwnd, processes).c_str());
  std::fflush(stdout);
  return 0;
}

int Children(const Args& args) {
  if (args.size() < 3) return Misuse("children HWND");
  const HWND parent = Handle(args[2]);
  if (!IsWindow(parent)) return Fail("no window " + HandleText(parent));
  Processes processes;
  if (!Taken(processes)) return 1;
  // EnumChildWindows' result tells nothing (FALSE also for a window without children).
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM lp) -> BOOL {
        std::printf("%s\n", DescribeWindow(hwnd, *reinterpret_cast<const Processes*>(lp)).c_str());
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&processes));
  std::fflush(stdout);
  return 0;
}

int Find(const Args& args) {
  auto opts = Options(args, 2);
  Filter filter = FilterFrom(opts);
  std::wstring t = Get(opts, L"--timeout");
  DWORD timeout = t.empty() ? 10000 : static_cast<DWORD>(Number(t));
  DWORD start = GetTickCount();
  std::vector<HWND> found;
  for (;;) {
    Processes processes;
    if (!Taken(processes) || !TopLevel(filter, processes, &found)) return 1;
    if (!found.empty()) {
      std::printf("%s\n", DescribeWindow(found.front(), processes).c_str());
      std::fflush(stdout);
      return 0;
    }
    if (GetTickCount() - start >= timeout)
      return Fail("no window matched within " + std::to_string(timeout) + " ms");
    Sleep(50);
  }
}

int Post(const Args& args) {
  if (args.size() < 6) return Misuse("post HWND MSG WPARAM LPARAM");
  if (!PostMessageW(Handle(args[2]), UINT(Number(args[3])), WPARAM(Number(args[4])), LPARAM(Number(args[5]))))
    return FailedCall("PostMessage", JsonLine().flag("ok", false));
  JsonLine().flag("ok", true).print();
  return 0;
}

int Send(const Args& args) {
  if (args.size() < 6) return Misuse("send HWND MSG WPARAM LPARAM");
  DWORD_PTR result = 0;
  SetLastError(0);
  if (!SendMessageTimeoutW(Handle(args[2]), UINT(Number(args[3])), WPARAM(Number(args[4])), LPARAM(Number(args[5])),
                           SMTO_ABORTIFHUNG, 5000, &result)) {
    // No error code: the window's thread is hung (or gone while the message waited).
    return FailedCall("SendMessageTimeout (5 s, not to a hung window)", JsonLine().flag("ok", false));
  }
  JsonLine().flag("ok", true).num("result", (long long)result).print();
  return 0;
}

int Foreground(const Args& args) {
  if (args.size() >= 3) {
    if (!SetForegroundWindow(Handle(args[2]))) return FailedCall("SetForegroundWindow", JsonLine().flag("ok", false));
    JsonLine().flag("ok", true).print();
    return 0;
  }
  Processes processes;
  if (!Taken(processes)) return 1;
  HWND fg = GetForegroundWindow();
  std::printf("%s\n", fg ? DescribeWindow(fg, processes).c_str() : "null");
  std::fflush(stdout);
  return 0;
}

int MsgBox(const Args& args) {
  auto opts = Options(args, 2);
  std::wstring type = Get(opts, L"--type");
  int result = MessageBoxW(nullptr, Get(opts, L"--text").c_str(), Get(opts, L"--caption").c_str(),
                           type.empty() ? MB_OK : UINT(Number(type)));
  if (result == 0) return FailedCall("MessageBox");
  JsonLine().num("result", result).print();
  return 0;
}

// A plain coloured rectangle on screen lets the driver check that screenshots show
// what Windows draws, at the coordinates Windows uses.
COLORREF g_fill;

LRESULT CALLBACK ColorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH brush = CreateSolidBrush(g_fill);
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int ColorWin(const Args& args) {
  if (args.size() < 7) return Misuse("colorwin X Y W H RRGGBB [--seconds S]");
  unsigned rgb = static_cast<unsigned>(std::wcstoul(args[6].c_str(), nullptr, 16));
  g_fill = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  std::wstring secs = Get(Options(args, 7), L"--seconds");
  UINT lifetime = secs.empty() ? 30 : UINT(Number(secs));

  WNDCLASSW wc{};
  wc.lpfnWndProc = ColorProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VennikProbeColor";
  if (!RegisterClassW(&wc)) return FailedCall("RegisterClass");
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"probe colour", WS_POPUP,
                              int(Number(args[2])), int(Number(args[3])), int(Number(args[4])),
                              int(Number(args[5])), nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) return FailedCall("CreateWindowEx");
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  Processes processes;
  if (!Taken(processes)) return 1;
  std::printf("%s\n", DescribeWindow(hwnd, processes).c_str());
  std::fflush(stdout);
  SetTimer(hwnd, 1, lifetime * 1000, [](HWND h, UINT, UINT_PTR, DWORD) { DestroyWindow(h); });
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// The virtual desktop shows its taskbar only while the notification area holds an icon.
// Ends after S seconds or on WM_CLOSE, and takes its icon away as it ends.
int TrayIcon(const Args& args) {
  std::wstring secs = Get(Options(args, 2), L"--seconds");
  UINT lifetime = secs.empty() ? 30 : UINT(Number(secs));
  HWND hwnd = CreateWindowExW(0, L"STATIC", L"probe tray", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return FailedCall("CreateWindowEx");
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = hwnd;
  nid.uID = 1;
  nid.uFlags = NIF_ICON | NIF_TIP;
  nid.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  lstrcpynW(nid.szTip, L"probe", 64);
  if (!Shell_NotifyIconW(NIM_ADD, &nid)) return FailedCall("Shell_NotifyIcon(NIM_ADD)");
  JsonLine().flag("ok", true).print();
  SetTimer(hwnd, 1, lifetime * 1000, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER && msg.message != WM_CLOSE)
    DispatchMessageW(&msg);
  Shell_NotifyIconW(NIM_DELETE, &nid);
  DestroyWindow(hwnd);
  return 0;
}

// What a restarted shell does: forgets an icon (any program may delete it by its
// window and identifier) and broadcasts its registered message.
int TrayDelete(const Args& args) {
  if (args.size() < 4) return Misuse("traydelete HWND UID");
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = Handle(args[2]);
  nid.uID = UINT(Number(args[3]));
  if (!Shell_NotifyIconW(NIM_DELETE, &nid))
    return Fail("the shell holds no icon " + std::to_string(nid.uID) + " of window " + HandleText(nid.hWnd), 0,
                JsonLine().flag("ok", false));
  JsonLine().flag("ok", true).print();
  return 0;
}

// Wine's notification area keeps the icon of a program that ended without
// taking it away, until a mouse message over the icon finds its window gone
// (it then drops the icon, and the icons left of it move up one slot). This is
// that mouse message, given to every icon, so that the slots are what the living
// programs hold. Icons of living programs get a mouse move, as from any passing
// pointer. Wine 10 gives each icon a child window of its own (class
// __wine_tray_icon), which takes the mouse messages over it; Wine 8 draws the
// icons on the taskbar window, from its right end, 20 pixels apart (as
// driver.TrayIcons reads them), and takes them there.
int TrayPrune() {
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (!tray) return Fail("no Shell_TrayWnd");
  std::vector<HWND> icons;
  EnumChildWindows(
      tray,
      [](HWND hwnd, LPARAM lp) -> BOOL {
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        if (std::wcscmp(cls, L"__wine_tray_icon") == 0) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&icons));
  int sent = 0;
  for (HWND icon : icons) {
    RECT box{};
    DWORD_PTR ignored = 0;
    // An icon dropped meanwhile (its window destroyed) needs no move.
    if (!GetClientRect(icon, &box)) continue;
    if (!SendMessageTimeoutW(icon, WM_MOUSEMOVE, 0, MAKELPARAM(box.right / 2, box.bottom / 2), SMTO_ABORTIFHUNG,
                             5000, &ignored)) {
      if (!IsWindow(icon)) continue;
      return FailedCall("SendMessageTimeout(WM_MOUSEMOVE) to an icon's window");
    }
    ++sent;
  }
  if (icons.empty()) {
    RECT client{};
    if (!GetClientRect(tray, &client)) return FailedCall("GetClientRect");
    // Left to right: a dropped icon moves those left of it, already passed, one slot
    // to the right, and leaves those still to come where they are.
    for (int slot = 39; slot >= 0; --slot) {
      const int x = client.right - 10 - 20 * slot;
      if (x <= client.left) continue;
      DWORD_PTR ignored = 0;
      if (!SendMessageTimeoutW(tray, WM_MOUSEMOVE, 0, MAKELPARAM(x, client.top + 10), SMTO_ABORTIFHUNG, 5000,
                               &ignored))
        return FailedCall("SendMessageTimeout(WM_MOUSEMOVE) to the taskbar");
      ++sent;
    }
  }
  JsonLine().flag("ok", true).num("icon_windows", (long long)icons.size()).num("moves", sent).print();
  return 0;
}

int Broadcast(const Args& args) {
  if (args.size() < 3) return Misuse("broadcast NAME");
  const UINT msg = RegisterWindowMessageW(args[2].c_str());
  if (msg == 0) return FailedCall("RegisterWindowMessage");
  if (!PostMessageW(HWND_BROADCAST, msg, 0, 0)) return FailedCall("PostMessage(HWND_BROADCAST)");
  JsonLine().flag("ok", true).num("message", msg).print();
  return 0;
}

// The shell tells an icon's window of a click by posting the icon's callback
// message: wParam the icon's identifier, lParam the mouse message. Nothing of the
// pointer goes with it; the program asks where the pointer is.
int TrayClick(const Args& args) {
  if (args.size() < 5) return Misuse("trayclick HWND UID MSG [--button left|right] [--when-shown WND] [--timeout MS]");
  const HWND icon = Handle(args[2]);
  const WPARAM uid = WPARAM(Number(args[3]));
  const UINT msg = UINT(Number(args[4]));
  auto opts = Options(args, 5);
  const bool left = Get(opts, L"--button") == L"left";
  const std::wstring t = Get(opts, L"--timeout");
  const DWORD timeout = t.empty() ? 10000 : DWORD(Number(t));
  const std::wstring shown = Get(opts, L"--when-shown");
  const DWORD start = GetTickCount();
  if (!shown.empty()) {
    const HWND wnd = Handle(shown);
    // The driver acts once the probe waits, not after a guessed start-up time.
    JsonLine().str("event", "waiting").print();
    while (!IsWindowVisible(wnd)) {
      if (!IsWindow(wnd)) return Fail("window " + HandleText(wnd) + " was destroyed before it showed");
      if (GetTickCount() - start >= timeout)
        return Fail("window " + HandleText(wnd) + " did not show within " + std::to_string(timeout) + " ms");
      Sleep(5);
    }
  }
  const DWORD waited = GetTickCount() - start;
  const JsonLine failed = JsonLine().str("event", "posted").flag("ok", false).num("waited", waited);
  if (!PostMessageW(icon, msg, uid, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN))
    return FailedCall("PostMessage(button down)", failed);
  if (!PostMessageW(icon, msg, uid, left ? WM_LBUTTONUP : WM_RBUTTONUP)) return FailedCall("PostMessage(button up)", failed);
  JsonLine().str("event", "posted").flag("ok", true).num("waited", waited).print();
  return 0;
}

// Watches what the other probe commands only sample: which top-level windows of
// a program show, and which window is in front, every 5 ms.
int Watch(const Args& args) {
  Filter filter = FilterFrom(Options(args, 2));
  if (filter.image.empty()) return Misuse("watch --image NAME [--seconds S]");
  const std::wstring secs = Get(Options(args, 2), L"--seconds");
  const DWORD lifetime = (secs.empty() ? 10 : DWORD(Number(secs))) * 1000;
  const DWORD start = GetTickCount();
  std::string last;
  std::vector<HWND> found;
  while (GetTickCount() - start < lifetime) {
    Processes processes;
    if (!Taken(processes) || !TopLevel(filter, processes, &found)) return 1;
    std::string now = "[";
    for (HWND hwnd : found) {
      if (!IsWindowVisible(hwnd)) continue;
      if (now.size() > 1) now += ',';
      now += DescribeWindow(hwnd, processes);
    }
    const HWND fg = GetForegroundWindow();
    now += "],\"foreground\":";
    now += fg ? DescribeWindow(fg, processes) : std::string("null");
    if (now != last) {
      std::printf("{\"ms\":%lu,\"shown\":%s}\n", GetTickCount() - start, now.c_str());
      std::fflush(stdout);
      last = now;
    }
    Sleep(5);
  }
  return 0;
}

int TaskbarPos() {
  APPBARDATA abd{};
  abd.cbSize = sizeof abd;
  abd.hWnd = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (!abd.hWnd) return Fail("no Shell_TrayWnd", 0, JsonLine().flag("ok", false));
  // SHAppBarMessage sets no error code: a refusal is all it says.
  if (!SHAppBarMessage(ABM_GETTASKBARPOS, &abd))
    return Fail("the shell refused ABM_GETTASKBARPOS", 0, JsonLine().flag("ok", false));
  UINT_PTR state = SHAppBarMessage(ABM_GETSTATE, &abd);
  JsonLine()
      .flag("ok", true)
      .num("edge", abd.uEdge)
      .ints("rc", {abd.rc.left, abd.rc.top, abd.rc.right, abd.rc.bottom})
      .num("state", (long long)state)
      .print();
  return 0;
}

int AppBar(const Args& args) {
  std::wstring edge = Get(Options(args, 2), L"--setpos");
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"probe appbar", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return FailedCall("CreateWindowEx");
  APPBARDATA abd{};
  abd.cbSize = sizeof abd;
  abd.hWnd = hwnd;
  abd.uCallbackMessage = WM_APP + 1;
  UINT_PTR added = SHAppBarMessage(ABM_NEW, &abd);
  UINT_PTR placed = 0;
  if (!edge.empty()) {
    abd.uEdge = UINT(Number(edge));
    abd.rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    switch (abd.uEdge) {
      case ABE_LEFT: abd.rc.right = 40; break;
      case ABE_TOP: abd.rc.bottom = 40; break;
      case ABE_RIGHT: abd.rc.left = abd.rc.right - 40; break;
      default: abd.rc.top = abd.rc.bottom - 40; break;
    }
    SHAppBarMessage(ABM_QUERYPOS, &abd);
    placed = SHAppBarMessage(ABM_SETPOS, &abd);
  }
  UINT_PTR removed = SHAppBarMessage(ABM_REMOVE, &abd);
  DestroyWindow(hwnd);
  const JsonLine answer = JsonLine().flag("new", added != 0).flag("setpos", placed != 0).flag("remove", removed != 0);
  if (!added) return Fail("the shell refused ABM_NEW", 0, answer);
  answer.print();
  return 0;
}

int MoveTray(const Args& args) {
  if (args.size() < 6) return Misuse("movetray X Y W H");
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (!tray) return Fail("no Shell_TrayWnd", 0, JsonLine().flag("ok", false));
  if (!SetWindowPos(tray, nullptr, int(Number(args[2])), int(Number(args[3])), int(Number(args[4])),
                    int(Number(args[5])), SWP_NOZORDER | SWP_NOACTIVATE))
    return FailedCall("SetWindowPos", JsonLine().flag("ok", false));
  JsonLine().flag("ok", true).print();
  return 0;
}

int Move(const Args& args) {
  if (args.size() < 5) return Misuse("move HWND X Y");
  if (!SetWindowPos(Handle(args[2]), nullptr, int(Number(args[3])), int(Number(args[4])), 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
    return FailedCall("SetWindowPos", JsonLine().flag("ok", false));
  JsonLine().flag("ok", true).print();
  return 0;
}

// The menu of a popup menu window, read through the window (menus are not shared
// between processes everywhere, so an empty answer is no proof of an empty menu).
int Menu(const Args& args) {
  if (args.size() < 3) return Misuse("menu HWND");
  DWORD_PTR menu = 0;
  if (!SendMessageTimeoutW(Handle(args[2]), 0x01E1 /* MN_GETHMENU */, 0, 0, SMTO_ABORTIFHUNG, 2000, &menu))
    return FailedCall("SendMessageTimeout(MN_GETHMENU)", JsonLine().num("menu", 0).num("count", -1));
  HMENU h = reinterpret_cast<HMENU>(menu);
  const int count = h ? GetMenuItemCount(h) : -1;
  if (count < 0)
    return Fail(h ? "GetMenuItemCount failed: the menu is not this process's to read" : "the window holds no menu",
                h ? GetLastError() : 0, JsonLine().num("menu", (long long)menu).num("count", -1));
  JsonLine().num("menu", (long long)menu).num("count", count).print();
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    GetMenuStringW(h, UINT(i), text, 256, MF_BYPOSITION);
    JsonLine().num("index", i).str("caption", Utf8(text)).print();
  }
  return 0;
}

// The region a window was given, as Windows holds it: what the screen should show
// of the window, to tell a fault in the region from one in its drawing.
int Region(const Args& args) {
  if (args.size() < 3) return Misuse("region HWND");
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (!region) return FailedCall("CreateRectRgn");
  const int kind = GetWindowRgn(Handle(args[2]), region);
  std::vector<char> data;
  if (kind != ERROR) {
    data.resize(GetRegionData(region, 0, nullptr));
    if (data.empty() || GetRegionData(region, DWORD(data.size()), reinterpret_cast<RGNDATA*>(data.data())) == 0)
      data.clear();
  }
  DeleteObject(region);
  if (kind == ERROR) return Fail("the window has no region (GetWindowRgn answered ERROR)");
  if (data.empty()) return FailedCall("GetRegionData");
  const auto* rgn = reinterpret_cast<const RGNDATA*>(data.data());
  const auto* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
  std::string list = "[";
  for (DWORD i = 0; i < rgn->rdh.nCount; ++i) {
    const RECT& r = rects[i];
    if (i) list += ',';
    list += '[' + std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) + ',' +
            std::to_string(r.bottom) + ']';
  }
  list += ']';
  JsonLine().num("kind", kind).raw("rects", list).print();
  return 0;
}

// What the menus' font draws for each character: a character no font has (an
// unassigned code point) gives the font's empty box, and so does one the font
// and the fonts linked to it lack.
int MenuFont(const Args& args) {
  if (args.size() < 3) return Misuse("menufont TEXT");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return FailedCall("SystemParametersInfo(SPI_GETNONCLIENTMETRICS)");
  constexpr int kSide = 64;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kSide;
  info.bmiHeader.biHeight = -kSide;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
  if (!dc || !bitmap || !font) {
    if (font) DeleteObject(font);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return FailedCall("CreateCompatibleDC, CreateDIBSection or CreateFontIndirect");
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  const auto draw = [&](wchar_t c) {
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutW(dc, 4, 4, &c, 1);
    GdiFlush();
    const auto* p = static_cast<const DWORD*>(bits);
    return std::vector<DWORD>(p, p + kSide * kSide);
  };
  const std::vector<DWORD> box = draw(L'\x0378');
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  JsonLine().str("font", Utf8(metrics.lfMenuFont.lfFaceName)).str("face", Utf8(face)).print();
  for (wchar_t c : args[2]) {
    const std::vector<DWORD> drawn = draw(c);
    JsonLine().str("char", Utf8(std::wstring(1, c))).flag("drawn", drawn != box).print();
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(ReportCrash);
  Args args(argv, argv + argc);
  std::wstring cmd = args.size() > 1 ? args[1] : L"";
  CommandName() = "winprobe " + Utf8(cmd);
  if (cmd == L"screen") return Screen();
  if (cmd == L"windows") return Windows(args);
  if (cmd == L"children") return Children(args);
  if (cmd == L"find") return Find(args);
  if (cmd == L"post") return Post(args);
  if (cmd == L"send") return Send(args);
  if (cmd == L"foreground") return Foreground(args);
  if (cmd == L"msgbox") return MsgBox(args);
  if (cmd == L"colorwin") return ColorWin(args);
  if (cmd == L"trayicon") return TrayIcon(args);
  if (cmd == L"taskbarpos") return TaskbarPos();
  if (cmd == L"appbar") return AppBar(args);
  if (cmd == L"movetray") return MoveTray(args);
  if (cmd == L"menu") return Menu(args);
  if (cmd == L"traydelete") return TrayDelete(args);
  if (cmd == L"trayprune") return TrayPrune();
  if (cmd == L"broadcast") return Broadcast(args);
  if (cmd == L"trayclick") return TrayClick(args);
  if (cmd == L"watch") return Watch(args);
  if (cmd == L"move") return Move(args);
  if (cmd == L"region") return Region(args);
  if (cmd == L"menufont") return MenuFont(args);
  return Misuse("winprobe COMMAND ...; the commands are listed at the head of winprobe.cpp");
}
