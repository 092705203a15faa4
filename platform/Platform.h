// Platform.h: the one seam between Vennik and the window system.
//
// Everything above platform/ talks to Windows only through these declarations.
// Two backends implement them and are chosen at link time:
//   platform/win32  forwards to the real Win32 API (the Windows builds);
//   platform/sim    a simulated desktop in virtual time (the native Linux build).
//
// The names follow the Windows operations they stand for, so that the code above
// reads like the program it is. Where a Windows name is a macro in the system
// headers (CreateWindowEx, MessageBox, ...) the seam uses a name of its own with
// the text encoding in it: "Utf8" takes our own UTF-8 text, "A" means the bytes of
// the system's ANSI code page (932 on the target system).
//
// Values of messages, styles and flags are the documented Windows values; the
// simulated desktop honours the same numbers, and platform/win32/Constants.cpp
// checks each against the system headers.
//
// Each section of operations below names the file that implements it; both
// backends have a file of that name, and nothing else of the seam in it. The
// sections of types and values (handles to styles) have no file of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---------------------------------------------------------------- handles
// Opaque handles; the value 0 means none. Distinct types so that a region can
// never be passed where a window is expected.
enum class Hwnd : std::uintptr_t {};
enum class Hrgn : std::uintptr_t {};
enum class Hbitmap : std::uintptr_t {};
enum class Hicon : std::uintptr_t {};
enum class Hmenu : std::uintptr_t {};
enum class Hdc : std::uintptr_t {};
enum class Hmutex : std::uintptr_t {};
enum class Hchange : std::uintptr_t {};
enum class Hmonitor : std::uintptr_t {};
enum class Hwinevent : std::uintptr_t {};

inline constexpr Hwnd kNoWindow{};
inline constexpr Hrgn kNoRegion{};
inline constexpr Hbitmap kNoBitmap{};
inline constexpr Hicon kNoIcon{};
inline constexpr Hmenu kNoMenu{};
inline constexpr Hdc kNoDc{};
inline constexpr Hmutex kNoMutex{};
inline constexpr Hchange kNoChangeWatch{};
inline constexpr Hmonitor kNoMonitor{};
inline constexpr Hwinevent kNoWinEventHook{};

// Special insert-after values of SetWindowPos.
inline constexpr Hwnd kHwndTop{0};
inline constexpr Hwnd kHwndTopMost{static_cast<std::uintptr_t>(-1)};
inline constexpr Hwnd kHwndNoTopMost{static_cast<std::uintptr_t>(-2)};

// The parent that makes a window message-only (CreateWindowUtf8): it takes the
// messages sent and posted to it, its timers' ticks among them, and nothing
// else. It is no top-level window: no broadcast reaches it, FindWindowA and the
// walk of the top-level windows pass it by, and it is never shown. Found with
// FindWindowExA(kHwndMessage, ...); Wine's FindWindowA finds it as well.
inline constexpr Hwnd kHwndMessage{static_cast<std::uintptr_t>(-3)};

template <class H>
constexpr std::uintptr_t Raw(H h) noexcept {
    return static_cast<std::uintptr_t>(h);
}

// ---------------------------------------------------------------- scalars
using Msg = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// A colour as the platform's pixel read returns it: 0x00BBGGRR.
using Color = std::uint32_t;
inline constexpr Color kInvalidColor = 0xFFFFFFFFu;  // read outside a bitmap
constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Right and bottom edges are exclusive, as on Windows.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr LParam MakeLParam(std::int32_t lo, std::int32_t hi) noexcept {
    return static_cast<LParam>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(lo) & 0xFFFFu) | (static_cast<std::uint32_t>(hi) << 16)));
}
constexpr std::uint32_t LoWord(std::uintptr_t v) noexcept { return static_cast<std::uint32_t>(v & 0xFFFFu); }
constexpr std::uint32_t HiWord(std::uintptr_t v) noexcept { return static_cast<std::uint32_t>((v >> 16) & 0xFFFFu); }

// ---------------------------------------------------------------- messages
inline constexpr Msg kWmNull = 0x0000;
inline constexpr Msg kWmCreate = 0x0001;
inline constexpr Msg kWmDestroy = 0x0002;
inline constexpr Msg kWmMove = 0x0003;
inline constexpr Msg kWmSize = 0x0005;
inline constexpr Msg kWmActivate = 0x0006;
inline constexpr Msg kWmPaint = 0x000F;
inline constexpr Msg kWmClose = 0x0010;
inline constexpr Msg kWmQueryEndSession = 0x0011;
inline constexpr Msg kWmQuit = 0x0012;
inline constexpr Msg kWmEraseBkgnd = 0x0014;
inline constexpr Msg kWmEndSession = 0x0016;
inline constexpr Msg kWmShowWindow = 0x0018;
inline constexpr Msg kWmSettingChange = 0x001A;
inline constexpr Msg kWmDisplayChange = 0x007E;
inline constexpr Msg kWmSetIcon = 0x0080;
inline constexpr Msg kWmNcCreate = 0x0081;
inline constexpr Msg kWmNcDestroy = 0x0082;
inline constexpr Msg kWmCommand = 0x0111;
inline constexpr Msg kWmSysCommand = 0x0112;
inline constexpr Msg kWmTimer = 0x0113;
inline constexpr Msg kWmMouseMove = 0x0200;
inline constexpr Msg kWmLButtonDown = 0x0201;
inline constexpr Msg kWmLButtonUp = 0x0202;
inline constexpr Msg kWmLButtonDblClk = 0x0203;
inline constexpr Msg kWmRButtonDown = 0x0204;
inline constexpr Msg kWmRButtonUp = 0x0205;
inline constexpr Msg kWmRButtonDblClk = 0x0206;
inline constexpr Msg kWmMButtonDown = 0x0207;
inline constexpr Msg kWmMButtonUp = 0x0208;
inline constexpr Msg kWmMButtonDblClk = 0x0209;
// wParam: the window's new DPI in both words; lParam: the Rect* the system
// suggests for the window at that DPI.
inline constexpr Msg kWmDpiChanged = 0x02E0;
inline constexpr Msg kWmUser = 0x0400;

// WM_SYSCOMMAND command types (the low four bits are the system's own).
inline constexpr WParam kScClose = 0xF060;
// WM_SETICON kinds.
inline constexpr WParam kIconSmall = 0;
inline constexpr WParam kIconBig = 1;
// Button notification carried by WM_COMMAND in the high word of wParam.
inline constexpr std::uint32_t kBnClicked = 0;
// Dialog results / command identifiers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// ---------------------------------------------------------------- styles
inline constexpr std::uint32_t kWsPopup = 0x80000000u;
inline constexpr std::uint32_t kWsChild = 0x40000000u;
inline constexpr std::uint32_t kWsMinimize = 0x20000000u;
inline constexpr std::uint32_t kWsVisible = 0x10000000u;
inline constexpr std::uint32_t kWsDisabled = 0x08000000u;
inline constexpr std::uint32_t kWsClipSiblings = 0x04000000u;
inline constexpr std::uint32_t kWsClipChildren = 0x02000000u;
inline constexpr std::uint32_t kWsMaximize = 0x01000000u;
inline constexpr std::uint32_t kWsCaption = 0x00C00000u;
inline constexpr std::uint32_t kWsBorder = 0x00800000u;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000u;
inline constexpr std::uint32_t kWsThickFrame = 0x00040000u;
inline constexpr std::uint32_t kWsMinimizeBox = 0x00020000u;
inline constexpr std::uint32_t kWsMaximizeBox = 0x00010000u;

inline constexpr std::uint32_t kWsExTopMost = 0x00000008u;
inline constexpr std::uint32_t kWsExToolWindow = 0x00000080u;
inline constexpr std::uint32_t kWsExAppWindow = 0x00040000u;

// The kind of a button: the low four bits of its style.
inline constexpr std::uint32_t kBsTypeMask = 0x0000000Fu;
inline constexpr std::uint32_t kBsPushButton = 0x00000000u;
inline constexpr std::uint32_t kBsDefPushButton = 0x00000001u;
inline constexpr std::uint32_t kBsCheckBox = 0x00000002u;
inline constexpr std::uint32_t kBsAutoCheckBox = 0x00000003u;
inline constexpr std::uint32_t kBsRadioButton = 0x00000004u;
inline constexpr std::uint32_t kBsGroupBox = 0x00000007u;
inline constexpr std::uint32_t kBsOwnerDraw = 0x0000000Bu;
inline constexpr std::uint32_t kBsCommandLink = 0x0000000Eu;
inline constexpr std::uint32_t kBsDefCommandLink = 0x0000000Fu;

inline constexpr int kGwlStyle = -16;
inline constexpr int kGwlExStyle = -20;

// ShowWindow commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMinimized = 2;
inline constexpr int kSwShowMaximized = 3;
inline constexpr int kSwShowNoActivate = 4;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwShowMinNoActive = 7;
inline constexpr int kSwShowNa = 8;
inline constexpr int kSwRestore = 9;
inline constexpr int kSwShowDefault = 10;

// SetWindowPos flags.
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;
inline constexpr std::uint32_t kSwpNoZOrder = 0x0004;
inline constexpr std::uint32_t kSwpNoRedraw = 0x0008;
inline constexpr std::uint32_t kSwpNoActivate = 0x0010;
inline constexpr std::uint32_t kSwpFrameChanged = 0x0020;
inline constexpr std::uint32_t kSwpShowWindow = 0x0040;
inline constexpr std::uint32_t kSwpHideWindow = 0x0080;

// GetSystemMetrics indices. The virtual screen is the rectangle around every
// monitor: its left and top (negative where a monitor stands left of or above
// the primary one), width and height.
inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kSmXVirtualScreen = 76;
inline constexpr int kSmYVirtualScreen = 77;
inline constexpr int kSmCxVirtualScreen = 78;
inline constexpr int kSmCyVirtualScreen = 79;

// ---------------------------------------------------------------- windows: Windows.cpp
// The window procedure of a class registered by this program.
using WndProc = LResult (*)(Hwnd, Msg, WParam, LParam);

// Registers a window class of this program. Registering a name twice is not an
// error (the first registration stays). Classes have no background brush: each
// window paints itself.
bool RegisterWindowClass(const char* className, WndProc proc);

// Creates a window. caption is UTF-8. parentOrOwner is the parent for kWsChild
// windows and the owner otherwise; kHwndMessage makes a message-only window.
// userData reaches the window procedure with WM_NCCREATE and WM_CREATE; read it
// with CreateMessageUserData(lParam).
Hwnd CreateWindowUtf8(std::uint32_t exStyle, const char* className, std::string_view captionUtf8,
                      std::uint32_t style, int x, int y, int width, int height, Hwnd parentOrOwner,
                      void* userData);
void* CreateMessageUserData(LParam createMessageLParam);
bool DestroyWindow(Hwnd);
bool IsWindow(Hwnd);
bool IsWindowVisible(Hwnd);
// Whether the window itself accepts input: false when it has kWsDisabled or is
// invalid. Its parents are not looked at.
bool IsWindowEnabled(Hwnd);
bool ShowWindow(Hwnd, int command);
bool SetWindowPos(Hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags);
bool GetWindowRect(Hwnd, Rect* out);  // screen coordinates
bool GetClientRect(Hwnd, Rect* out);  // left and top are 0
Hwnd GetParent(Hwnd);                 // the parent of a child window
std::int32_t GetWindowLongA(Hwnd, int index);
std::int32_t SetWindowLongA(Hwnd, int index, std::int32_t value);  // returns the old value
bool SetWindowTextUtf8(Hwnd, std::string_view captionUtf8);
int GetWindowTextLengthA(Hwnd);
// Copies at most capacity-1 bytes of the caption, in the ANSI code page, and a
// terminating zero; returns the count copied (0 for an invalid window).
int GetWindowTextA(Hwnd, char* buffer, int capacity);
// Copies at most capacity-1 bytes of the name of the window's class and a
// terminating zero; returns the count copied (0 for an invalid window).
int GetClassNameA(Hwnd, char* buffer, int capacity);
Hwnd FindWindowA(const char* className, const char* title);
// The next direct child of parent (0 = the desktop: top-level windows;
// kHwndMessage: the message-only windows) after `after` (0 = the first) whose
// class is className (compared without case; null: any class), in z-order.
Hwnd FindWindowExA(Hwnd parent, Hwnd after, const char* className, const char* title);
// The direct child of parent (0 = the desktop: the top-level windows) at the
// top of the z-order; 0 when it has none.
Hwnd GetTopWindow(Hwnd parent);
// With kGwHwndNext: the window's sibling just below it in z-order; 0 at the
// bottom and for an invalid window.
inline constexpr unsigned kGwHwndNext = 2;
Hwnd GetWindow(Hwnd, unsigned command);
Hwnd GetForegroundWindow();
bool SetForegroundWindow(Hwnd);
bool InvalidateRect(Hwnd, const Rect* rect, bool erase);
bool UpdateWindow(Hwnd);
LResult DefWindowProcA(Hwnd, Msg, WParam, LParam);

// ---------------------------------------------------------------- message queue: Messages.cpp
struct Message {
    Hwnd hwnd{};
    Msg message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0;
    Point pt{};
};

// The number of a message known by name to every program of the session, the
// same for the same name (letter case aside); 0xC000 to 0xFFFF, 0 on failure.
Msg RegisterWindowMessageA(const char* name);

bool PostMessageA(Hwnd, Msg, WParam, LParam);
LResult SendMessageA(Hwnd, Msg, WParam, LParam);
inline constexpr std::uint32_t kSmtoNormal = 0x0000;
inline constexpr std::uint32_t kSmtoBlock = 0x0001;
inline constexpr std::uint32_t kSmtoAbortIfHung = 0x0002;
// True when the receiver handled the message within timeoutMs; false when it
// timed out, is hung or the window is invalid.
bool SendMessageTimeoutA(Hwnd, Msg, WParam, LParam, std::uint32_t flags, std::uint32_t timeoutMs,
                         LResult* result);
// Blocks until a message is there; false when it is WM_QUIT.
bool GetMessageA(Message* out);
// Takes (remove = true) or looks at the next message; false when there is none.
bool PeekMessageA(Message* out, bool remove);
bool TranslateMessage(const Message&);
LResult DispatchMessageA(const Message&);
void PostQuitMessage(int exitCode);
// Blocks until input arrives in this thread's queue or timeoutMs have passed;
// true when input arrived. Never spins.
bool WaitForMessage(std::uint32_t timeoutMs);
// The same wait that also ends when one of the change watches is signalled
// (input already queued counts at once). The index of the first signalled
// watch, kWokeForInput, kWaitTimedOut, or kWaitFailed when a watch is not an
// open one (at most 63 watches). kInfinite waits without end.
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFF;
inline constexpr int kWokeForInput = -1;
inline constexpr int kWaitTimedOut = -2;
inline constexpr int kWaitFailed = -3;
int WaitForMessageOrChange(std::span<const Hchange> watches, std::uint32_t timeoutMs);

// Timers post WM_TIMER with wParam = id to the window every `elapse` ms.
std::uintptr_t SetTimer(Hwnd, std::uintptr_t id, std::uint32_t elapseMs);
bool KillTimer(Hwnd, std::uintptr_t id);

// Milliseconds since the system started; 32 bits, wraps after 49.7 days.
std::uint32_t GetTickCount();

// The last error of this thread, as the message calls above leave it.
//   PostMessageA, SendMessageTimeoutA: false with kErrorAccessDenied when the
//     system refused the message (User Interface Privilege Isolation: the
//     window's program runs at a higher integrity level than ours, see
//     GetProcessIntegrityLevel), kErrorInvalidWindowHandle for an invalid
//     window; SendMessageTimeoutA kErrorTimeout when the receiver did not
//     answer in time or is hung.
//   SendMessageA: 0 with kErrorAccessDenied when refused; 0 is also an
//     answer, so set the error to kErrorSuccess before the send.
// A call that succeeds leaves the error as it was.
inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidWindowHandle = 1400;
inline constexpr std::uint32_t kErrorTimeout = 1460;
std::uint32_t GetLastError();
void SetLastError(std::uint32_t error);

// ---------------------------------------------------------------- win events: WinEvents.cpp
// The system's word that the foreground window changed (EVENT_SYSTEM_FOREGROUND),
// for the windows of every program, ours too. The hook is out of context: the
// system calls back on the thread that set it, when that thread takes its
// messages (a wait for messages wakes for it), and the call back only posts
// `message` to `notify`, with wParam = the window that came to the front and
// lParam = the tick of the change (GetTickCount's clock). One event per change,
// a few milliseconds after it; none when the window already in front is
// activated again. By the time the message is handled the window may have
// left the front or be gone.
//
// kNoWinEventHook when the system refused the hook. An accepted hook is no
// promise that anything comes: Wine 8 accepts it and delivers nothing.
Hwinevent SetForegroundEventHook(Hwnd notify, Msg message);
// False for a hook that is not set.
bool UnhookWinEvent(Hwinevent hook);

// ---------------------------------------------------------------- painting, bitmaps and DCs: Gdi.cpp
// Holds the platform's paint record; the backend keeps its own data in `opaque`.
struct PaintSession {
    Hdc dc{};
    Rect dirty{};
    alignas(8) unsigned char opaque[128] = {};
};
bool BeginPaint(Hwnd, PaintSession* session);
void EndPaint(Hwnd, PaintSession* session);
bool FillRect(Hdc, const Rect&, Color);
bool BitBlt(Hdc dst, int x, int y, int width, int height, Hdc src, int srcX, int srcY);

// A 24-bit bitmap of width x height from top-down rows of colours.
Hbitmap CreateBitmap24(int width, int height, const Color* topDownPixels);
bool DeleteObject(Hbitmap);
Hdc CreateCompatibleDC();
// Selects the bitmap into the memory DC; returns the bitmap it held before.
Hbitmap SelectBitmap(Hdc, Hbitmap);
bool DeleteDC(Hdc);
// The colour of one pixel; kInvalidColor outside the selected bitmap.
Color GetPixel(Hdc, int x, int y);

// ---------------------------------------------------------------- regions: Regions.cpp
inline constexpr int kRgnAnd = 1;
inline constexpr int kRgnOr = 2;
inline constexpr int kRgnXor = 3;
inline constexpr int kRgnDiff = 4;
inline constexpr int kRgnCopy = 5;
// Results of CombineRgn / GetWindowRgn.
inline constexpr int kRegionError = 0;
inline constexpr int kNullRegion = 1;
inline constexpr int kSimpleRegion = 2;
inline constexpr int kComplexRegion = 3;

Hrgn CreateRectRgn(int left, int top, int right, int bottom);  // 0 on failure
int CombineRgn(Hrgn dst, Hrgn a, Hrgn b, int mode);             // kRegionError on failure
bool DeleteObject(Hrgn);
// Nonzero on success; the window owns the region from then on.
int SetWindowRgn(Hwnd, Hrgn, bool redraw);
// Copies the window's region into `into`; kRegionError when it has none.
int GetWindowRgn(Hwnd, Hrgn into);
bool PtInRegion(Hrgn, int x, int y);

// ---------------------------------------------------------------- icons: Icons.cpp
// An icon from the bytes of a .ico file (its first image); 0 when unreadable.
Hicon CreateIconFromIco(const std::uint8_t* data, std::size_t size);
// The image of exactly pixels x pixels of a .ico file, at that size (the one
// with the most colours where several are that size); 0 when the file holds
// none of that size or it is unreadable. Never a neighbour scaled to fit.
Hicon CreateIconFromIcoSized(const std::uint8_t* data, std::size_t size, int pixels);
bool DestroyIcon(Hicon);

// ---------------------------------------------------------------- menus: Menus.cpp
Hmenu CreatePopupMenu();
inline constexpr std::uint32_t kMfString = 0x0000;
inline constexpr std::uint32_t kMfChecked = 0x0008;  // a check mark before the caption
inline constexpr std::uint32_t kMfSeparator = 0x0800;
// Appends an item; flags is kMfString, or kMfChecked for an item shown checked.
bool AppendMenuUtf8(Hmenu, std::uint32_t id, std::string_view captionUtf8, std::uint32_t flags = kMfString);
// Appends a line between items; it cannot be chosen.
bool AppendMenuSeparator(Hmenu);
bool DestroyMenu(Hmenu);
inline constexpr std::uint32_t kTpmRightButton = 0x0002;  // either button picks an item
inline constexpr std::uint32_t kTpmReturnCmd = 0x0100;
// Shows the menu at the screen point and returns when it closes; messages keep
// being handled meanwhile. With kTpmReturnCmd: the chosen item's id, 0 when
// none was chosen. Without it: nonzero when the menu was shown, and a choice is
// posted to the owner as WM_COMMAND (wParam = the id, lParam 0).
std::uint32_t TrackPopupMenu(Hmenu, std::uint32_t flags, int x, int y, Hwnd owner);

// ---------------------------------------------------------------- message boxes: MessageBoxes.cpp
inline constexpr std::uint32_t kMbOk = 0x00000000;
inline constexpr std::uint32_t kMbOkCancel = 0x00000001;
inline constexpr std::uint32_t kMbYesNo = 0x00000004;
inline constexpr std::uint32_t kMbIconStop = 0x00000010;
inline constexpr std::uint32_t kMbIconInformation = 0x00000040;
int MessageBoxUtf8(Hwnd owner, std::string_view textUtf8, std::string_view captionUtf8,
                   std::uint32_t flags);

// ---------------------------------------------------------------- the shell: Shell.cpp
// The notification-icon record in its earliest layout (88 bytes on 32-bit
// Windows), laid out as the shell reads it.
struct NotifyIconRecord {
    std::uint32_t cbSize = 0;
    Hwnd hWnd{};
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    Hicon hIcon{};
    char szTip[64] = {};
};
inline constexpr std::uint32_t kNimAdd = 0;
inline constexpr std::uint32_t kNimModify = 1;
inline constexpr std::uint32_t kNimDelete = 2;
inline constexpr std::uint32_t kNifMessage = 1;
inline constexpr std::uint32_t kNifIcon = 2;
inline constexpr std::uint32_t kNifTip = 4;
bool Shell_NotifyIconA(std::uint32_t operation, NotifyIconRecord* record);

// The app-bar record (36 bytes on 32-bit Windows).
struct AppBarRecord {
    std::uint32_t cbSize = 0;
    Hwnd hWnd{};
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t uEdge = 0;
    Rect rc{};
    LParam lParam = 0;
};
inline constexpr std::uint32_t kAbmNew = 0;
inline constexpr std::uint32_t kAbmRemove = 1;
inline constexpr std::uint32_t kAbmGetState = 4;
inline constexpr std::uint32_t kAbmGetTaskbarPos = 5;
inline constexpr WParam kAbnStateChange = 0;
inline constexpr WParam kAbnPosChanged = 1;
inline constexpr WParam kAbnFullScreenApp = 2;
inline constexpr WParam kAbnWindowArrange = 3;
inline constexpr std::uint32_t kAbsAutoHide = 1;
inline constexpr std::uint32_t kAbsAlwaysOnTop = 2;
std::uintptr_t SHAppBarMessage(std::uint32_t message, AppBarRecord* record);

inline constexpr std::uint32_t kEwxLogoff = 0;
bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reason);

// Opening a file as Explorer does. The answer is the shell's: above 32 when a
// program was started; kSeErrFileNotFound when the file is not there;
// kSeErrNoAssoc when no program is associated with its kind (its extension).
// Only a path goes in, never a command line.
inline constexpr int kSeErrFileNotFound = 2;
inline constexpr int kSeErrAccessDenied = 5;
inline constexpr int kSeErrNoAssoc = 31;
int ShellOpenFileUtf8(std::string_view pathUtf8);
// Opens the file in Notepad, whatever is associated with its kind; the path
// goes to it quoted, as its one argument.
int ShellOpenInNotepadUtf8(std::string_view pathUtf8);

// ---------------------------------------------------------------- processes: Processes.cpp
std::uint32_t GetCurrentProcessId();
// The id of the thread that made the window, 0 for an invalid window; the id of
// its process goes to *processId when processId is not null.
std::uint32_t GetWindowThreadProcessId(Hwnd, std::uint32_t* processId);
// A mutex known by name to every program of the session ("Local\\..."): made,
// or opened when it is there already, which *alreadyExisted tells. Nobody owns
// it; it lives while a handle to it is open. 0 on failure.
Hmutex CreateMutexA(const char* name, bool* alreadyExisted);
bool CloseHandle(Hmutex);
// The full path of the program file a process runs, UTF-8. False when it
// cannot be asked: the process has ended, or the system refuses to tell (a
// process of another user or session, a protected process; an elevated one of
// the same user can still be asked).
bool GetProcessImagePath(std::uint32_t processId, std::string* pathUtf8);
// The integrity level of a process: the relative id of its token's mandatory
// label. An elevated program runs at kIntegrityHigh, the user's others at
// kIntegrityMedium. Windows of a program take no messages from a program of a
// lower level (see GetLastError). False, *rid untouched, when it cannot be
// asked: the process has ended or refuses to be opened (as above), or its token
// cannot be read (a service's). Our own: GetCurrentProcessId().
inline constexpr std::uint32_t kIntegrityUntrusted = 0x0000;
inline constexpr std::uint32_t kIntegrityLow = 0x1000;
inline constexpr std::uint32_t kIntegrityMedium = 0x2000;
inline constexpr std::uint32_t kIntegrityMediumPlus = 0x2100;
inline constexpr std::uint32_t kIntegrityHigh = 0x3000;
inline constexpr std::uint32_t kIntegritySystem = 0x4000;
bool GetProcessIntegrityLevel(std::uint32_t processId, std::uint32_t* rid);

// ---------------------------------------------------------------- input and screen: Input.cpp
bool GetCursorPos(Point* out);
int GetSystemMetrics(int index);
// How the program was asked to show its first window (a kSw* value).
int GetStartupShowCommand();
// The colour of a display element (kColorWindowText, kColorBtnFace, ...).
inline constexpr int kColorWindowText = 8;
inline constexpr int kColorBtnFace = 15;
Color GetSysColor(int index);

// ---------------------------------------------------------------- monitors and DPI: Monitors.cpp
// The DPI of 100 % scale; the system's pixel measures are given for it.
inline constexpr int kDefaultDpi = 96;
inline constexpr std::uint32_t kMonitorDefaultToNull = 0;
inline constexpr std::uint32_t kMonitorDefaultToPrimary = 1;
inline constexpr std::uint32_t kMonitorDefaultToNearest = 2;
// The monitor that holds most of the window; for a window on none (or no
// window), what `fallback` (kMonitorDefaultTo*) says.
Hmonitor MonitorFromWindow(Hwnd, std::uint32_t fallback);
// The DPI the user's scale gives the monitor (96 at 100 %, 144 at 150 %).
// Where the system has one DPI for all monitors (before Windows 8.1) it is
// that of the screen. 0 for an invalid monitor.
int GetDpiForMonitor(Hmonitor);
// Small-icon size and other metrics at a DPI: kSmCxSmIcon, kSmCySmIcon,
// kSmCxIcon, kSmCyIcon scale with it. Where the system knows only its own DPI,
// what GetSystemMetrics says.
inline constexpr int kSmCxIcon = 11;
inline constexpr int kSmCyIcon = 12;
inline constexpr int kSmCxSmIcon = 49;
inline constexpr int kSmCySmIcon = 50;
int GetSystemMetricsForDpi(int index, int dpi);

// ---------------------------------------------------------------- text: Text.cpp
// ANSI code page of the system (932 on the target system).
bool IsDBCSLeadByte(std::uint8_t byte);
// Upper-cases letters in place for the ANSI code page; trail bytes of
// double-byte characters are left alone. Returns the length processed.
std::uint32_t CharUpperBuffA(char* text, std::uint32_t length);
// Converts exactly: false when any character has no form in the code page
// (no best-fit replacement, no default character).
bool Utf8ToAnsi(std::string_view utf8, std::string* ansiOut);
std::string AnsiToUtf8(std::string_view ansi);
// Exact: false when a byte sequence is no character of the code page (a lead
// byte without its trail byte, a byte the code page leaves undefined).
bool AnsiToUtf8Exact(std::string_view ansi, std::string* utf8Out);

// ---------------------------------------------------------------- files and folders: Files.cpp
// Paths are UTF-8 with Windows separators; the calls underneath are the
// wide-character ones, so any name the file system holds works.
enum class FileStatus { kOk, kNotFound, kFailed };

// What changes when a file is written: its last-write time (100 ns units since
// 1601, as Windows counts) and its size. One cheap call, no opening.
struct FileStamp {
    std::uint64_t lastWrite = 0;
    std::uint64_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// kNotFound when neither the file nor its folder is there; kFailed when it
// cannot be reached or is a folder.
FileStatus GetFileStamp(std::string_view pathUtf8, FileStamp* out);
// All bytes of a file, read while others may go on reading and writing it.
// kFailed when it cannot be opened or read, or is longer than maxBytes.
FileStatus ReadFileBytes(std::string_view pathUtf8, std::size_t maxBytes, std::string* out);
// The user's roaming application-data folder (%APPDATA%), without a trailing
// separator; empty when the system has none for this user.
std::string GetAppDataFolder();
// The folder of this program's executable, without a trailing separator.
std::string GetProgramFolder();
// The full path of this program's executable.
std::string GetProgramFile();
// The user's local (not roaming) application-data folder (%LOCALAPPDATA%),
// without a trailing separator; empty when the system has none for this user.
std::string GetLocalAppDataFolder();

// Makes the folder and those above it that are not there; true when it is
// there afterwards (also when it was there before).
bool CreateFolderUtf8(std::string_view pathUtf8);
// Makes a new file holding these bytes; kFailed when a file of that name is
// there already or it cannot be made, kNotFound when its folder is not there.
FileStatus CreateNewFileUtf8(std::string_view pathUtf8, std::string_view bytes);
// Adds the bytes at the end of the file, making it when it is not there. Others
// may read, write and rename it meanwhile. kNotFound when its folder is not
// there; kFailed when it cannot be opened or written (a write cut short leaves
// what was written).
FileStatus AppendFileBytes(std::string_view pathUtf8, std::string_view bytes);
// Gives the file a new name, replacing a file of that name; kNotFound when the
// file is not there.
FileStatus ReplaceFileByRenameUtf8(std::string_view fromUtf8, std::string_view toUtf8);

// What a change watch reports: a file made, removed or renamed; a folder the
// same; a file's size; a file's last-write time.
inline constexpr std::uint32_t kFileNotifyChangeFileName = 0x01;
inline constexpr std::uint32_t kFileNotifyChangeDirName = 0x02;
inline constexpr std::uint32_t kFileNotifyChangeSize = 0x08;
inline constexpr std::uint32_t kFileNotifyChangeLastWrite = 0x10;
// A watch on the entries of one folder (not of its subfolders) for the kinds
// of change in `filter`: signalled when one happens, until
// FindNextChangeNotification arms it for the next (changes in between are not
// lost). kNoChangeWatch when the folder is not there or cannot be watched.
Hchange FindFirstChangeNotificationUtf8(std::string_view folderUtf8, std::uint32_t filter);
bool FindNextChangeNotification(Hchange);
bool FindCloseChangeNotification(Hchange);

// ---------------------------------------------------------------- local time: Time.cpp
// The wall-clock time where the user is, and how far it is ahead of UTC
// (negative west of Greenwich; daylight saving time included).
struct LocalTime {
    int year = 0;
    int month = 0;   // 1 to 12
    int day = 0;     // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetMinutes = 0;
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};
LocalTime GetLocalTimeWithOffset();

// ---------------------------------------------------------------- the user's registry: Registry.cpp
// Values under HKEY_CURRENT_USER\subKey. Key and value names are found
// without case, as on Windows.
enum class RegStatus { kOk, kNotFound, kFailed };
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
struct RegValue {
    std::uint32_t type = 0;  // kRegSz, kRegBinary or another kind
    std::string data;        // kRegSz: the text in UTF-8, without its ending zero; else the bytes
    friend bool operator==(const RegValue&, const RegValue&) = default;
};
// kNotFound when the key or the value is not there.
RegStatus RegGetUserValue(std::string_view subKeyUtf8, std::string_view nameUtf8, RegValue* out);
// Writes the value, making the key when it is not there; kFailed when denied.
RegStatus RegSetUserString(std::string_view subKeyUtf8, std::string_view nameUtf8, std::string_view textUtf8);
RegStatus RegSetUserBinary(std::string_view subKeyUtf8, std::string_view nameUtf8, std::string_view bytes);
// kNotFound when the key or the value is not there; kFailed when denied.
RegStatus RegDeleteUserValue(std::string_view subKeyUtf8, std::string_view nameUtf8);

// ---------------------------------------------------------------- accessibility: Accessibility.cpp
// Another program's buttons that it draws itself, read and pressed through the
// accessible object its window serves (MSAA, OBJID_CLIENT). Every call into
// that program runs off the calling thread, bounded in time: a request is
// started, its answer is posted to a window of ours as `message` with wParam =
// the request's id and lParam 0, and the result is then taken by that id. The
// calling thread never waits for the other program, however it behaves.
//
// A request lives from its start until AccRelease. Released before its answer,
// the answer is never posted (a late one is dropped) and what the work holds
// is freed when the call it hangs in returns, or with the process. Ids are
// never reused, so a stale message names no live request.
//
// A call that overran its bound is answered for, but nothing can take it back:
// the thread that made it stays blocked in the other program until the call
// returns (the program answers, or ends). So a program that holds a call of
// ours is asked nothing more, whichever of its windows it is about, until that
// call returns: AccStartSnapshot and AccStartPress start nothing for it. Nor do
// they for any program while kAccMaxBlockedCalls calls are held in all
// programs together.
using AccRequest = std::uint32_t;
inline constexpr AccRequest kNoAccRequest = 0;
// A program that hangs in its accessible objects is rare, two at once are
// unusual, and each held call keeps a thread with its stack; past four, the
// cause lies beyond any one program (an accessibility hook of the system that
// stalls every provider), and asking more would only pile up threads.
inline constexpr int kAccMaxBlockedCalls = 4;

// Roles (get_accRole) and state bits (get_accState) as MSAA numbers them.
inline constexpr std::uint32_t kRoleSystemAlert = 8;
inline constexpr std::uint32_t kRoleSystemWindow = 9;
inline constexpr std::uint32_t kRoleSystemClient = 10;
inline constexpr std::uint32_t kRoleSystemDocument = 15;
inline constexpr std::uint32_t kRoleSystemPane = 16;
inline constexpr std::uint32_t kRoleSystemDialog = 18;
inline constexpr std::uint32_t kRoleSystemGrouping = 20;
inline constexpr std::uint32_t kRoleSystemStaticText = 41;
inline constexpr std::uint32_t kRoleSystemPushButton = 43;
inline constexpr std::uint32_t kStateSystemUnavailable = 0x00000001u;
inline constexpr std::uint32_t kStateSystemFocused = 0x00000004u;
inline constexpr std::uint32_t kStateSystemDefault = 0x00000100u;
inline constexpr std::uint32_t kStateSystemInvisible = 0x00008000u;
inline constexpr std::uint32_t kStateSystemOffscreen = 0x00010000u;
inline constexpr std::uint32_t kStateSystemFocusable = 0x00100000u;

// What one snapshot may cost. The root is depth 0; its children are depth 1.
// No call is begun once maxMs have passed since the start (the ask for the
// object included); one call that has not returned after callMs is given up
// and the program taken as not answering. So the answer comes at the latest
// maxMs + callMs after the start.
struct AccLimits {
    std::uint32_t maxDepth = 0;
    std::uint32_t maxElements = 0;
    std::uint32_t maxMs = 0;
    std::uint32_t callMs = 0;
};

// One element of the tree, in tree order (depth first, each element before its
// children, children in the order the program gives them).
struct AccElement {
    std::int32_t parent = -1;  // index of the parent in the snapshot; -1 for the root
    std::uint32_t depth = 0;
    std::uint32_t role = 0;    // 0 when the program gives no number (a role of its own as text)
    std::uint32_t state = 0;   // kStateSystem* bits; 0 when not given
    std::string nameAnsi;      // the name in the system's ANSI code page, "?" for what it cannot hold
    std::string nameUtf8;      // the same name, exact, for the record
    Rect location{};           // screen coordinates; all 0 when not given
    bool hasLocation = false;
};

enum class AccStatus {
    kPending,        // no answer yet
    kComplete,       // the whole tree
    kDepthLimit,     // elements below maxDepth were left out; the rest is whole
    kElementLimit,   // maxElements were taken; the rest was left out
    kTimeLimit,      // maxMs were spent; the elements taken so far
    kNotAnswering,   // a call (the ask included) did not return within callMs; the elements taken before it
    kNoObject,       // the window serves no accessible object of its own (it answered WM_GETOBJECT with 0)
    kFailed,         // the window is gone, or the object refused to be read
};
struct AccSnapshot {
    AccStatus status = AccStatus::kPending;
    std::vector<AccElement> elements;
};

// Starts reading the accessible tree of `window` within `limits`; its answer is
// posted to `notify`. A window that answers WM_GETOBJECT(OBJID_CLIENT) with 0
// ends as kNoObject: the system's stand-in object of such a window lists only
// its child windows, which the search by windows sees already. kNoAccRequest
// when the work cannot be started, or may not (the window's program holds a
// call of ours, or too many are held: see above); nothing is then posted.
AccRequest AccStartSnapshot(Hwnd window, const AccLimits& limits, Hwnd notify, Msg message);
// The snapshot of a request once its answer was posted (status kPending
// before); false for an id that is not a live snapshot request. It can be
// taken again; it stays the same.
bool AccTakeSnapshot(AccRequest request, AccSnapshot* out);

enum class AccPress {
    kPending,       // no answer yet
    kDone,          // the element did its default action
    kGone,          // the element or its window no longer exists
    kRefused,       // access denied (a program of a higher integrity level)
    kNotAnswering,  // the call did not return within timeoutMs
    kFailed,        // it has no default action, or it failed otherwise
};
// Starts the default action (accDoDefaultAction) of element `index` of a
// finished snapshot; its answer is posted to `notify` with the new request's
// id. The snapshot request stays live (another element may be pressed later).
// kNoAccRequest for a snapshot that is not finished or has no such element,
// or whose program did not answer a call of it (it stopped at kNotAnswering,
// or a press of it went unanswered), or holds a call of ours still.
AccRequest AccStartPress(AccRequest snapshot, std::size_t index, std::uint32_t timeoutMs, Hwnd notify, Msg message);
// kPending until the press request's answer was posted; false for an id that
// is not a live press request.
bool AccTakePress(AccRequest request, AccPress* out);

// Ends a request of either kind, answered or not. A press already started
// keeps what it needs of its snapshot. False for an id that is not live.
bool AccRelease(AccRequest request);

}  // namespace plat
