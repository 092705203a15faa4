// winprobe: what the e2e driver sees and does on the Windows side. One command per
// run, one JSON object per output line; exit code 0 on success, 1 on a miss, 2 on misuse.
//
//   winprobe screen                         screen size, code pages, taskbar, foreground
//   winprobe windows [--pid N] [--image I]  top-level windows, optionally of one process
//   winprobe children HWND                  child windows of a window
//   winprobe find [--caption T] [--class C] [--image I] [--timeout MS]
//   winprobe post HWND MSG WPARAM LPARAM    PostMessage
//   winprobe send HWND MSG WPARAM LPARAM    SendMessageTimeout, prints the result
//   winprobe foreground [HWND]              prints (or sets) the foreground window
//   winprobe msgbox --caption T --text T [--type N]   MessageBox, prints its result
//   winprobe colorwin X Y W H RRGGBB [--seconds S]    a top-most solid-coloured window
//   winprobe kill --image I                 ends every process of that image
//   winprobe trayicon [--seconds S]         holds an icon in the notification area
//   winprobe taskbarpos                     what the shell reports for the taskbar (ABM_GETTASKBARPOS)
//   winprobe appbar [--setpos EDGE]         registers an app bar of its own (optionally claims
//                                           a 40-pixel strip at edge 0-3), then removes it: the
//                                           shell tells the other app bars their positions changed
//   winprobe movetray X Y W H               moves the taskbar window
//   winprobe move HWND X Y                  moves a window (keeps its size, z-order and activation)
//   winprobe menu HWND                      the items of a popup menu window ("#32768")
//   winprobe traydelete HWND UID            takes an icon out of the notification area
//   winprobe broadcast NAME                 posts the registered message NAME to every
//                                           top-level window (as a restarted shell does)
//   winprobe watch --image I [--seconds S]  prints, with the milliseconds since its start, each
//                                           change of which windows of that image show and of
//                                           the foreground window
//   winprobe trayclick HWND UID MSG [--button left|right] [--when-shown WND] [--timeout MS]
//                                           a click on an icon as the shell reports it: posts
//                                           MSG to HWND for the button going down and going up;
//                                           with --when-shown, first waits until window WND is
//                                           visible (a click that must fall while it shows)
#include "Describe.h"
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

void Error(const char* what) { JsonLine().str("error", what).print(); }

struct Filter {
  std::wstring caption, cls, image;
  DWORD pid = 0;

  bool Matches(HWND hwnd) const {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (pid && owner != pid) return false;
    if (!image.empty() && _wcsicmp(ProcessImage(owner).c_str(), image.c_str()) != 0) return false;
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

std::vector<HWND> TopLevel(const Filter& filter) {
  struct Ctx {
    const Filter* filter;
    std::vector<HWND> found;
  } ctx{&filter, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        if (c->filter->Matches(hwnd)) c->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

int Screen() {
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  HWND fg = GetForegroundWindow();
  JsonLine()
      .num("cx", GetSystemMetrics(SM_CXSCREEN))
      .num("cy", GetSystemMetrics(SM_CYSCREEN))
      .num("acp", GetACP())
      .num("oemcp", GetOEMCP())
      .num("btnface", (long long)GetSysColor(COLOR_BTNFACE))
      .raw("tray", tray ? DescribeWindow(tray) : "null")
      .raw("foreground", fg ? DescribeWindow(fg) : "null")
      .print();
  return 0;
}

int Windows(const Args& args) {
  for (HWND hwnd : TopLevel(FilterFrom(Options(args, 2)))) std::printf("%s\n", DescribeWindow(hwnd).c_str());
  std::fflush(stdout);
  return 0;
}

int Children(const Args& args) {
  if (args.size() < 3) return Error("usage: children HWND"), 2;
  EnumChildWindows(
      Handle(args[2]),
      [](HWND hwnd, LPARAM) -> BOOL {
        std::printf("%s\n", DescribeWindow(hwnd).c_str());
        return TRUE;
      },
      0);
  std::fflush(stdout);
  return 0;
}

int Find(const Args& args) {
  auto opts = Options(args, 2);
  Filter filter = FilterFrom(opts);
  std::wstring t = Get(opts, L"--timeout");
  DWORD timeout = t.empty() ? 10000 : static_cast<DWORD>(Number(t));
  DWORD start = GetTickCount();
  for (;;) {
    auto found = TopLevel(filter);
    if (!found.empty()) {
      std::printf("%s\n", DescribeWindow(found.front()).c_str());
      std::fflush(stdout);
      return 0;
    }
    if (GetTickCount() - start >= timeout) return Error("no such window before the timeout"), 1;
    Sleep(50);
  }
}

int Post(const Args& args) {
  if (args.size() < 6) return Error("usage: post HWND MSG WPARAM LPARAM"), 2;
  BOOL ok = PostMessageW(Handle(args[2]), UINT(Number(args[3])), WPARAM(Number(args[4])), LPARAM(Number(args[5])));
  JsonLine().flag("ok", ok != FALSE).print();
  return ok ? 0 : 1;
}

int Send(const Args& args) {
  if (args.size() < 6) return Error("usage: send HWND MSG WPARAM LPARAM"), 2;
  DWORD_PTR result = 0;
  LRESULT ok = SendMessageTimeoutW(Handle(args[2]), UINT(Number(args[3])), WPARAM(Number(args[4])),
                                   LPARAM(Number(args[5])), SMTO_ABORTIFHUNG, 5000, &result);
  JsonLine().flag("ok", ok != 0).num("result", (long long)result).print();
  return ok ? 0 : 1;
}

int Foreground(const Args& args) {
  if (args.size() >= 3) {
    BOOL ok = SetForegroundWindow(Handle(args[2]));
    JsonLine().flag("ok", ok != FALSE).print();
    return ok ? 0 : 1;
  }
  HWND fg = GetForegroundWindow();
  std::printf("%s\n", fg ? DescribeWindow(fg).c_str() : "null");
  std::fflush(stdout);
  return 0;
}

int MsgBox(const Args& args) {
  auto opts = Options(args, 2);
  std::wstring type = Get(opts, L"--type");
  int result = MessageBoxW(nullptr, Get(opts, L"--text").c_str(), Get(opts, L"--caption").c_str(),
                           type.empty() ? MB_OK : UINT(Number(type)));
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
  if (args.size() < 7) return Error("usage: colorwin X Y W H RRGGBB [--seconds S]"), 2;
  unsigned rgb = static_cast<unsigned>(std::wcstoul(args[6].c_str(), nullptr, 16));
  g_fill = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  std::wstring secs = Get(Options(args, 7), L"--seconds");
  UINT lifetime = secs.empty() ? 30 : UINT(Number(secs));

  WNDCLASSW wc{};
  wc.lpfnWndProc = ColorProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VennikProbeColor";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"probe colour", WS_POPUP,
                              int(Number(args[2])), int(Number(args[3])), int(Number(args[4])),
                              int(Number(args[5])), nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) return Error("CreateWindowEx failed"), 1;
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  std::printf("%s\n", DescribeWindow(hwnd).c_str());
  std::fflush(stdout);
  SetTimer(hwnd, 1, lifetime * 1000, [](HWND h, UINT, UINT_PTR, DWORD) { DestroyWindow(h); });
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// The virtual desktop shows its taskbar only while the notification area holds an icon.
int TrayIcon(const Args& args) {
  std::wstring secs = Get(Options(args, 2), L"--seconds");
  UINT lifetime = secs.empty() ? 30 : UINT(Number(secs));
  HWND hwnd = CreateWindowExW(0, L"STATIC", L"probe tray", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = hwnd;
  nid.uID = 1;
  nid.uFlags = NIF_ICON | NIF_TIP;
  nid.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  lstrcpynW(nid.szTip, L"probe", 64);
  if (!Shell_NotifyIconW(NIM_ADD, &nid)) return Error("Shell_NotifyIcon failed"), 1;
  JsonLine().flag("ok", true).print();
  SetTimer(hwnd, 1, lifetime * 1000, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER) DispatchMessageW(&msg);
  Shell_NotifyIconW(NIM_DELETE, &nid);
  DestroyWindow(hwnd);
  return 0;
}

// What a restarted shell does: forgets an icon (any program may delete it by its
// window and identifier) and broadcasts its registered message.
int TrayDelete(const Args& args) {
  if (args.size() < 4) return Error("usage: traydelete HWND UID"), 2;
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = Handle(args[2]);
  nid.uID = UINT(Number(args[3]));
  JsonLine().flag("ok", Shell_NotifyIconW(NIM_DELETE, &nid) != FALSE).print();
  return 0;
}

int Broadcast(const Args& args) {
  if (args.size() < 3) return Error("usage: broadcast NAME"), 2;
  const UINT msg = RegisterWindowMessageW(args[2].c_str());
  const BOOL ok = msg != 0 && PostMessageW(HWND_BROADCAST, msg, 0, 0);
  JsonLine().flag("ok", ok != FALSE).num("message", msg).print();
  return 0;
}

// The shell tells an icon's window of a click by posting the icon's callback
// message: wParam the icon's identifier, lParam the mouse message. Nothing of the
// pointer goes with it; the program asks where the pointer is.
int TrayClick(const Args& args) {
  if (args.size() < 5) return Error("usage: trayclick HWND UID MSG [--button left|right] [--when-shown WND]"), 2;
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
    while (!IsWindowVisible(wnd)) {
      if (!IsWindow(wnd) || GetTickCount() - start >= timeout) return Error("the window did not show"), 1;
      Sleep(5);
    }
  }
  const DWORD waited = GetTickCount() - start;
  const BOOL down = PostMessageW(icon, msg, uid, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN);
  const BOOL up = down && PostMessageW(icon, msg, uid, left ? WM_LBUTTONUP : WM_RBUTTONUP);
  JsonLine().str("event", "posted").flag("ok", up != FALSE).num("waited", waited).print();
  return up ? 0 : 1;
}

// Watches what the other probe commands only sample: which top-level windows of
// a program show, and which window is in front, every 5 ms.
int Watch(const Args& args) {
  Filter filter = FilterFrom(Options(args, 2));
  if (filter.image.empty()) return Error("usage: watch --image NAME [--seconds S]"), 2;
  const std::wstring secs = Get(Options(args, 2), L"--seconds");
  const DWORD lifetime = (secs.empty() ? 10 : DWORD(Number(secs))) * 1000;
  const DWORD start = GetTickCount();
  std::string last;
  while (GetTickCount() - start < lifetime) {
    std::string now = "[";
    for (HWND hwnd : TopLevel(filter)) {
      if (!IsWindowVisible(hwnd)) continue;
      if (now.size() > 1) now += ',';
      now += DescribeWindow(hwnd);
    }
    const HWND fg = GetForegroundWindow();
    now += "],\"foreground\":";
    now += fg ? DescribeWindow(fg) : std::string("null");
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
  UINT_PTR ok = SHAppBarMessage(ABM_GETTASKBARPOS, &abd);
  UINT_PTR state = SHAppBarMessage(ABM_GETSTATE, &abd);
  JsonLine()
      .flag("ok", ok != 0)
      .num("edge", abd.uEdge)
      .ints("rc", {abd.rc.left, abd.rc.top, abd.rc.right, abd.rc.bottom})
      .num("state", (long long)state)
      .print();
  return ok ? 0 : 1;
}

int AppBar(const Args& args) {
  std::wstring edge = Get(Options(args, 2), L"--setpos");
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"probe appbar", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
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
  JsonLine().flag("new", added != 0).flag("setpos", placed != 0).flag("remove", removed != 0).print();
  return added ? 0 : 1;
}

int MoveTray(const Args& args) {
  if (args.size() < 6) return Error("usage: movetray X Y W H"), 2;
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  BOOL ok = tray && SetWindowPos(tray, nullptr, int(Number(args[2])), int(Number(args[3])), int(Number(args[4])),
                                 int(Number(args[5])), SWP_NOZORDER | SWP_NOACTIVATE);
  JsonLine().flag("ok", ok != FALSE).print();
  return ok ? 0 : 1;
}

int Move(const Args& args) {
  if (args.size() < 5) return Error("usage: move HWND X Y"), 2;
  BOOL ok = SetWindowPos(Handle(args[2]), nullptr, int(Number(args[3])), int(Number(args[4])), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  JsonLine().flag("ok", ok != FALSE).print();
  return ok ? 0 : 1;
}

// The menu of a popup menu window, read through the window (menus are not shared
// between processes everywhere, so an empty answer is no proof of an empty menu).
int Menu(const Args& args) {
  if (args.size() < 3) return Error("usage: menu HWND"), 2;
  DWORD_PTR menu = 0;
  SendMessageTimeoutW(Handle(args[2]), 0x01E1 /* MN_GETHMENU */, 0, 0, SMTO_ABORTIFHUNG, 2000, &menu);
  HMENU h = reinterpret_cast<HMENU>(menu);
  int count = h ? GetMenuItemCount(h) : -1;
  JsonLine().num("menu", (long long)menu).num("count", count).print();
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    GetMenuStringW(h, UINT(i), text, 256, MF_BYPOSITION);
    JsonLine().num("index", i).str("caption", Utf8(text)).print();
  }
  return count >= 0 ? 0 : 1;
}

int Kill(const Args& args) {
  Filter filter = FilterFrom(Options(args, 2));
  if (filter.image.empty()) return Error("usage: kill --image NAME"), 2;
  int killed = 0;
  for (DWORD pid : ProcessesOf(filter.image)) {
    if (pid == GetCurrentProcessId()) continue;
    if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
      if (TerminateProcess(h, 1)) ++killed;
      CloseHandle(h);
    }
  }
  JsonLine().num("killed", killed).print();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Args args(argv, argv + argc);
  std::wstring cmd = args.size() > 1 ? args[1] : L"";
  if (cmd == L"screen") return Screen();
  if (cmd == L"windows") return Windows(args);
  if (cmd == L"children") return Children(args);
  if (cmd == L"find") return Find(args);
  if (cmd == L"post") return Post(args);
  if (cmd == L"send") return Send(args);
  if (cmd == L"foreground") return Foreground(args);
  if (cmd == L"msgbox") return MsgBox(args);
  if (cmd == L"colorwin") return ColorWin(args);
  if (cmd == L"kill") return Kill(args);
  if (cmd == L"trayicon") return TrayIcon(args);
  if (cmd == L"taskbarpos") return TaskbarPos();
  if (cmd == L"appbar") return AppBar(args);
  if (cmd == L"movetray") return MoveTray(args);
  if (cmd == L"menu") return Menu(args);
  if (cmd == L"traydelete") return TrayDelete(args);
  if (cmd == L"broadcast") return Broadcast(args);
  if (cmd == L"trayclick") return TrayClick(args);
  if (cmd == L"watch") return Watch(args);
  if (cmd == L"move") return Move(args);
  Error("unknown command; see the head of winprobe.cpp");
  return 2;
}
