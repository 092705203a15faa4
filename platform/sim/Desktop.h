// Desktop.h: the test-facing control of the simulated desktop.
//
// The program under test ("our program") sees the desktop only through
// platform/Platform.h. Tests drive and inspect it through sim::Desktop: they make
// other programs and their windows, play the user, move virtual time and read
// what the program left on the screen, in the shell and in its handle tables.
//
// Everything runs on the caller's thread in virtual time: no threads, no sleeps,
// no real clock. One desktop is current at a time; constructing a Desktop makes a
// fresh one current until it is destroyed (a process-wide default serves calls
// made when no test has one).
#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// Faults of the simulation itself, not of Windows. Deliberately not derived from
// std::exception: a handler in the code under test that catches std::exception
// must not swallow them. The text is also written to stderr when raised.
class Error {
public:
    explicit Error(std::string what);
    const char* what() const noexcept { return what_.c_str(); }

private:
    std::string what_;
};
// Our program blocked with nothing ever due: on Windows it would hang forever.
class Deadlock : public Error {
    using Error::Error;
};
// A blocking call reached the time given to Desktop::StopAt.
class Stopped : public Error {
    using Error::Error;
};

using ProgramId = int;
inline constexpr ProgramId kOurProgram = 0;    // the code under test
inline constexpr ProgramId kShellProgram = 1;  // owns the taskbar window

// The window procedure of another program's window.
using Proc = std::function<plat::LResult(plat::Hwnd, plat::Msg, plat::WParam, plat::LParam)>;

// Colour of window pixels nobody has painted yet.
inline constexpr plat::Color kUnpainted = 0x00FF00FFu;
// Colour of the screen where no window is.
inline constexpr plat::Color kDesktopColor = plat::Rgb(0, 128, 128);

// One message received by another program's window.
struct LoggedMessage {
    std::uint32_t time = 0;  // tick when the window procedure received it
    plat::Hwnd hwnd{};
    plat::Msg message = 0;
    plat::WParam wParam = 0;
    plat::LParam lParam = 0;
    bool posted = false;  // false: sent
    friend bool operator==(const LoggedMessage&, const LoggedMessage&) = default;
};

// One message our program addressed to another program's window, in the order
// of the calls: what the receiver's log cannot show (a post is handled only at
// the receiver's next pump, after sends made later) and what never arrived.
struct OutgoingMessage {
    enum class Call { Post, Send, SendTimeout };
    Call call = Call::Post;
    std::uint32_t time = 0;  // tick of the call
    plat::Hwnd hwnd{};
    plat::Msg message = 0;
    plat::WParam wParam = 0;
    plat::LParam lParam = 0;
    bool delivered = false;  // queued (post) or handled (send); false: refused, invalid or timed out
    bool refused = false;    // the system refused it: the window's program runs at a higher integrity level
};

// Another program's window, as a test asks for it.
struct WindowSpec {
    std::string className;
    std::string captionUtf8;
    std::uint32_t style = plat::kWsVisible;
    std::uint32_t exStyle = 0;
    plat::Rect rect{0, 0, 100, 30};  // in the parent's client coordinates for children
    plat::Hwnd parentOrOwner{};      // parent for kWsChild, owner otherwise
    int controlId = 0;               // a child's id (WM_COMMAND from buttons carries it)
    Proc proc;                       // empty: the built-in behaviour of the class (BuiltinProc)
};

// The dialog ShowMessageBox built.
struct MessageBoxDialog {
    plat::Hwnd dialog{};               // class "#32770"
    std::vector<plat::Hwnd> buttons;   // class "Button", in z-order
};

// Another program's dialog as a test describes it: its class, title and push
// buttons, laid out left to right in z-order.
struct DialogButton {
    DialogButton(std::string caption, std::string windowClass = "Button", Proc procedure = {})
        : captionUtf8(std::move(caption)), className(std::move(windowClass)), proc(std::move(procedure)) {}
    std::string captionUtf8;
    std::string className;
    Proc proc;  // empty: the built-in behaviour of the class
};
struct DialogSpec {
    std::string className = "#32770";
    std::string captionUtf8 = "確認";
    plat::Rect rect{300, 300, 600, 420};
    std::vector<DialogButton> buttons;
    bool inFront = true;  // brought to the front as the user would
};
struct Dialog {
    plat::Hwnd dialog{};
    std::vector<plat::Hwnd> buttons;  // in the order given, control ids 1, 2, ...
};

// A MessageBoxUtf8 call of our program.
struct MessageBoxCall {
    plat::Hwnd owner{};
    std::string captionUtf8;
    std::string textUtf8;
    std::uint32_t flags = 0;
    int answer = 0;  // what the call returned
    std::uint32_t time = 0;
    plat::Hwnd dialog{};        // the box on the screen; 0 when answered at once
    std::uint32_t closedAt = 0;  // tick when the call returned
};
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;  // returns the answer

struct ExitRequest {
    std::uint32_t flags = 0;
    std::uint32_t reason = 0;
    std::uint32_t time = 0;
};

struct MenuItem {
    std::uint32_t id = 0;
    std::string captionUtf8;
    bool checked = false;
    bool separator = false;  // a line between items: no id, no caption, cannot be picked
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};
// What the user does with an open popup menu: the item picked (0 = none) and how
// long, in virtual time, the menu stays open before that.
struct MenuChoice {
    std::uint32_t id = 0;
    std::uint32_t openMs = 0;
};
using MenuHandler =
    std::function<MenuChoice(const std::vector<MenuItem>& items, plat::Point at, plat::Hwnd owner)>;
struct MenuShown {
    std::vector<MenuItem> items;
    plat::Point at{};
    plat::Hwnd owner{};
    std::uint32_t chosen = 0;
    std::uint32_t time = 0;  // tick when it opened
};

// A notification-area icon as the shell holds it.
struct TrayIcon {
    plat::Hwnd hwnd{};
    std::uint32_t uid = 0;
    bool hasCallback = false;  // NIF_MESSAGE was ever given
    std::uint32_t callbackMessage = 0;
    plat::Hicon icon{};
    std::string tipAnsi;                // NIF_TIP text, code page 932 bytes
    plat::NotifyIconRecord lastRecord;  // the record of the last accepted add or modify
};
struct TrayCall {
    std::uint32_t operation = 0;
    plat::NotifyIconRecord record;  // as handed over
    bool result = false;
    std::uint32_t time = 0;
};

struct AppBar {
    plat::Hwnd hwnd{};
    std::uint32_t callbackMessage = 0;
    friend bool operator==(const AppBar&, const AppBar&) = default;
};
struct AppBarCall {
    std::uint32_t message = 0;
    plat::AppBarRecord record;  // as handed over, before the shell wrote into it
    std::uintptr_t result = 0;
    std::uint32_t time = 0;
    bool windowLive = false;  // record.hWnd was a live window when the call was made
};

// A file our program asked the shell to open.
struct ShellOpen {
    std::string pathUtf8;
    bool inNotepad = false;  // ShellOpenInNotepadUtf8 rather than by association
    int result = 0;          // what the call answered
    std::string program;     // the program started ("notepad"); empty when none was
    std::uint32_t time = 0;
};

// A SetWindowLongA or SetWindowPos call of our program, as made.
struct WindowChange {
    enum class Call { SetWindowLong, SetWindowPos };
    Call call = Call::SetWindowLong;
    plat::Hwnd hwnd{};
    bool ok = false;               // the window was valid and the call did its work
    std::uint32_t time = 0;
    // SetWindowLongA
    int index = 0;                 // kGwl*
    std::uint32_t oldValue = 0;    // before the call (what it returned)
    std::uint32_t newValue = 0;    // as handed over
    // SetWindowPos
    plat::Hwnd insertAfter{};
    int x = 0, y = 0, cx = 0, cy = 0;  // as handed over
    std::uint32_t flags = 0;       // kSwp*
    plat::Rect oldRect{};          // screen coordinates, before and after
    plat::Rect newRect{};
};

// Region calls of our program.
struct RegionCallCounts {
    int createRectRgn = 0;
    int combineRgn = 0;
    int setWindowRgn = 0;
    friend bool operator==(const RegionCallCounts&, const RegionCallCounts&) = default;
};

// A GetPixel call of our program.
struct PixelRead {
    plat::Hdc dc{};
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelRead&, const PixelRead&) = default;
};

// A system timer of our program.
struct TimerInfo {
    plat::Hwnd hwnd{};
    std::uintptr_t id = 0;
    std::uint32_t elapseMs = 0;
};

// Live handles of our program, for leak checks.
struct HandleCounts {
    int windows = 0;        // windows of our program
    int regions = 0;        // regions the program holds (not those owned by windows)
    int windowRegions = 0;  // regions owned by windows through SetWindowRgn
    int bitmaps = 0;
    int dcs = 0;            // memory DCs and paint DCs not yet ended
    int icons = 0;
    int menus = 0;
    int timers = 0;
    int kernelObjects = 0;  // open handles of kernel objects (mutexes, change watches)
    int accessibleRequests = 0;  // accessibility requests not yet released
    int winEventHooks = 0;       // foreground event hooks not yet removed
    friend bool operator==(const HandleCounts&, const HandleCounts&) = default;
};

// An element of the accessible tree that another program's window serves, as
// a test describes it.
struct AccessibleNode {
    std::uint32_t role = plat::kRoleSystemPushButton;
    std::string nameUtf8;
    std::uint32_t state = 0;
    plat::Rect location{};   // screen coordinates
    bool hasLocation = true;
    // Served as a child id of its parent object rather than as an object of its
    // own; such an element has no children (their children are not read).
    bool asChildId = false;
    // Its default action, run as code of the window's program; empty: it has none.
    std::function<void()> action;
    bool refuseAction = false;  // the default action answers access denied
    std::string key;            // the test's name for it (RemoveAccessibleElement)
    std::vector<AccessibleNode> children;
};
// Where a provider stops answering: never, at the ask for its object, at the
// n-th call of a walk (1 = the first after the ask), at every call on its tree
// after an ask answered at once (objects in the multithreaded apartment, whose
// window goes on answering while their calls hang), at each press.
struct AccessibleHang {
    enum class At { kNever, kAsk, kWalkCall, kTreeCalls, kPress };
    At at = At::kNever;
    int call = 0;  // kWalkCall
};
// A default action that ran.
struct AccessiblePressed {
    plat::Hwnd window{};
    std::string key;
    std::string nameUtf8;
    std::uint32_t time = 0;
};

class State;

class Desktop {
public:
    Desktop();   // a fresh desktop, current until destroyed
    ~Desktop();  // the previous desktop becomes current again
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    static Desktop& Current();  // the desktop plat:: calls act on
    void Reset();               // back to a fresh desktop (handles of before stay invalid)

    // ------------------------------------------------------------ screen and start-up
    void SetScreenSize(int width, int height);   // default 1024x768; the taskbar keeps its rect
    // ------------------------------------------------------------ monitors and DPI
    // Monitor 0 is the primary, the screen of SetScreenSize, at 96 DPI until
    // set. Another monitor stands where `rect` puts it; returns its index.
    int AddMonitor(plat::Rect rect, int dpi);
    // The DPI as the system takes it at a program's start: the monitor's DPI
    // and nothing sent.
    void SetMonitorDpi(int monitor, int dpi);
    // The user changes the monitor's scale while programs run. As Windows does:
    // WM_DPICHANGED (both words of wParam the new DPI, lParam the suggested
    // Rect*) is sent to each visible top-level window of ours on that monitor
    // (the sim leaves hidden ones out: the least a program can count on), then
    // WM_SETTINGCHANGE is posted to every top-level window.
    void ChangeMonitorDpi(int monitor, int dpi);
    // Posts WM_DISPLAYCHANGE (wParam 32 bits per pixel, lParam the primary's
    // size) to every top-level window, as after a change of the display setup.
    void BroadcastDisplayChange();
    int MonitorDpi(int monitor) const;
    void SetStartupShowCommand(int command);     // GetStartupShowCommand; default kSwShowNormal
    void SetCursorPos(plat::Point at);           // where GetCursorPos says the cursor is
    void FailGetCursorPos(bool fail);            // GetCursorPos returns false while set
    // Runs as each GetWindowTextA begins, before the window is looked up: lets a
    // window vanish while our program reads its caption (empty to remove).
    void BeforeCaptionRead(std::function<void(plat::Hwnd)> hook);

    // ------------------------------------------------------------ virtual time
    void SetTime(std::uint32_t tick);            // the clock reads tick from now on (nothing fires)
    std::uint32_t Now() const;                   // GetTickCount
    void At(std::uint32_t tick, std::function<void()> fn);  // runs fn the next time the clock reads tick
    void After(std::uint32_t ms, std::function<void()> fn); // runs fn ms from now
    void AdvanceTime(std::uint32_t ms);          // time passes while our program is busy: events and other programs run, our queue waits
    bool RunFor(std::uint32_t ms);               // runs our message loop for ms; false when it took WM_QUIT (it stops there)
    bool Pump();                                 // dispatches what is ready now, never advances time; false on WM_QUIT
    void StopAt(std::uint32_t tick);             // a blocking call of our program at or past tick throws Stopped
    void WakeAt(std::uint32_t tick);             // posts WM_NULL to our program at tick (wakes a blocking GetMessageA)
    void QuitAt(std::uint32_t tick, int exitCode = 0);  // our program's PostQuitMessage at tick
    void PostToOurProgram(plat::Hwnd hwnd, plat::Msg msg, plat::WParam w, plat::LParam l);  // from outside (0 = thread message)

    // ------------------------------------------------------------ other programs
    ProgramId AddProgram(std::string name);      // a program other than ours
    // Runs fn as code of that program: its plat:: calls act for it (the named
    // objects it opens are its own; what it posts comes from it). It must not
    // wait for messages: only our program has a message loop here.
    void ActAs(ProgramId program, const std::function<void()>& fn);
    void SetHung(ProgramId program, bool hung);  // a hung program handles nothing; sends to it time out or throw
    void EndProgram(ProgramId program);  // its windows are destroyed and the calls held in it return
    ProgramId ProgramOf(plat::Hwnd hwnd) const;  // -1 for an invalid window
    // The program file GetProcessImagePath reports; by default
    // C:\Program Files\<name>\<name>.exe, and ours ProgramFolder()\Vennik.exe.
    void SetProgramFile(ProgramId program, std::string pathUtf8);
    // GetProcessImagePath and GetProcessIntegrityLevel fail for it, as for a
    // process of another user: both open the process first.
    void RefuseProcessQuery(ProgramId program, bool refuse);
    // GetProcessIntegrityLevel alone fails for it, as for a service's process
    // whose program file can be asked but whose token cannot be read.
    void RefuseTokenQuery(ProgramId program, bool refuse);
    // The integrity level of its processes (a plat::kIntegrity* value); every
    // program, ours too, runs at kIntegrityMedium unless set. As User Interface
    // Privilege Isolation has it, PostMessageA, SendMessageA and
    // SendMessageTimeoutA of a program to a window of a program of a higher
    // level are refused with kErrorAccessDenied (OutgoingMessage::refused).
    // Differs from Windows: the few messages Windows lets through (WM_NULL and
    // some others) are refused too.
    void SetProgramIntegrity(ProgramId program, std::uint32_t rid);
    plat::Hwnd CreateWindowFor(ProgramId program, const WindowSpec& spec);  // 0 when Windows would fail
    plat::Hwnd CreateButton(ProgramId program, plat::Hwnd parent, std::string captionUtf8, int controlId,
                            plat::Rect rect = {10, 10, 90, 34});  // a built-in push button child
    // A message box of another program: a "#32770" dialog with "Button" children
    // captioned as Japanese Windows does; shown and made the foreground window.
    // buttons: kMbOk, kMbOkCancel, 3 (yes/no/cancel) or kMbYesNo.
    MessageBoxDialog ShowMessageBox(ProgramId program, std::string captionUtf8, std::string textUtf8,
                                    std::uint32_t buttons);
    // Any dialog of another program: visible, its buttons direct children of it.
    Dialog ShowDialog(ProgramId program, const DialogSpec& spec);
    std::optional<int> DialogResult(plat::Hwnd dialog) const;  // kIdOk/kIdYes/... once it closed
    // The built-in behaviour of a class (Button, #32770, default) for procs that chain to it.
    static plat::LResult BuiltinProc(plat::Hwnd, plat::Msg, plat::WParam, plat::LParam);
    bool Destroy(plat::Hwnd hwnd);                          // DestroyWindow by the window's own program
    bool Show(plat::Hwnd hwnd, int command);                // ShowWindow by the window's own program
    bool Move(plat::Hwnd hwnd, plat::Rect rect);            // SetWindowPos (no z-order, no activation) by its program
    bool SetCaption(plat::Hwnd hwnd, std::string captionUtf8);  // SetWindowText by its program

    // ------------------------------------------------------------ accessibility
    // The window (of another program) answers WM_GETOBJECT(OBJID_CLIENT) with
    // an object of its own, this tree's root; it replaces one served before.
    // The tree goes with the window. A window without one answers 0, as every
    // window of ours does.
    //
    // Virtual time, per call into the provider (each costs SetAccessibleCallMs,
    // 1 ms unless set): the ask is one call; each element takes four (role,
    // name, state, location); an element served as an object takes one more
    // to count its children and, when it has some and is above the depth
    // limit, one to list them; a press is one call. The snapshot is read at the start from the tree as
    // it is then and answered when its calls are spent (on Windows the walk
    // sees changes made while it runs); a press acts on the tree as it is when
    // its call ends.
    //
    // A call that hangs (the ask's send excepted, which has a bound of its own)
    // holds a call of ours in the provider's program, as a thread of ours stays
    // blocked in it on Windows: until a hang set here is lifted (any new
    // HangAccessible of the window), a slow call's time is up, or the program
    // ends (EndProgram). While a program holds one, or kAccMaxBlockedCalls are
    // held, no request starts (Platform.h). Held calls are counted from the
    // request's start (on Windows from the call's own).
    void ServeAccessible(plat::Hwnd window, AccessibleNode root);
    void SetAccessibleCallMs(plat::Hwnd window, std::uint32_t ms);
    void HangAccessible(plat::Hwnd window, AccessibleHang hang);
    int AccessibleCallsHeld() const;  // calls of ours not returned, in all programs
    int AccessibleAsks(plat::Hwnd window) const;  // WM_GETOBJECT(OBJID_CLIENT) sent to it by our requests
    // The element of that key leaves the tree (with its children); false when
    // there is none. A snapshot taken before still lists it; a press of it
    // answers kGone.
    bool RemoveAccessibleElement(plat::Hwnd window, const std::string& key);
    // A default action that ends the dialog with `result`, as a press of a
    // dialog's button does.
    static std::function<void()> EndDialogAction(plat::Hwnd dialog, int result);
    const std::vector<AccessiblePressed>& AccessiblePresses() const;  // in order
    int AccessibleCalls() const;  // calls made into providers (the ask, the walk, presses), begun

    // ------------------------------------------------------------ win events
    // Each change of the foreground window reaches our program's hooks `ms`
    // after it (2 unless set: Wine 10 shows 1 to 5), as a message posted then.
    // Differs from Windows: the message is queued when the time comes, not
    // when our program next takes messages, so it can come before messages
    // posted in between.
    void SetForegroundEventDelay(std::uint32_t ms);
    // While withheld, hooks are set and nothing reaches them, as under Wine 8;
    // the changes made meanwhile are never told.
    void WithholdWinEvents(bool withhold);
    // While refused, SetForegroundEventHook fails, as on a system that will
    // not hook.
    void RefuseWinEventHooks(bool refuse);
    int ForegroundEventsDelivered() const;  // posted to our program's hooks so far

    // ------------------------------------------------------------ what the user does
    bool BringToFront(plat::Hwnd hwnd);          // clicks the window: top of z-order and foreground
    bool ClickButton(plat::Hwnd button);         // posts WM_LBUTTONDOWN and WM_LBUTTONUP at its centre
    bool PressTrayIcon(std::uint32_t uid, plat::Msg mouseMessage);  // posts the icon's callback (first icon with uid)
    bool PressTrayIcon(plat::Hwnd hwnd, std::uint32_t uid, plat::Msg mouseMessage);
    void SetMenuHandler(MenuHandler handler);    // the user's answer to TrackPopupMenu; default: nothing chosen, 0 ms
    void SetMessageBoxHandler(MessageBoxHandler handler);  // default: the first button (IDOK/IDYES)
    // From now on the user reads each of our program's message boxes for ms
    // before the handler's answer: meanwhile the box is a dialog of our program
    // in the foreground ("#32770" with "Button" children) and our messages keep
    // being dispatched, as in the box's modal loop; a click on one of its buttons
    // answers it sooner. 0 (the default): answered at once, no window.
    void KeepMessageBoxesOpen(std::uint32_t ms);

    // ------------------------------------------------------------ what the program shows
    const std::vector<MessageBoxCall>& MessageBoxes() const;
    const std::vector<ExitRequest>& ExitRequests() const;
    const std::vector<MenuShown>& MenusShown() const;
    plat::Hwnd Foreground() const;
    std::vector<plat::Hwnd> TopLevelWindows() const;       // z-order, top first, hidden ones too
    std::vector<plat::Hwnd> VisibleWindows() const;        // visible top-level windows, top first
    std::vector<plat::Hwnd> Children(plat::Hwnd parent) const;  // direct children, z-order
    std::vector<plat::Hwnd> TaskbarButtons() const;        // windows that get a taskbar button
    std::vector<plat::Hwnd> OurWindows() const;            // live windows of our program, creation order
    std::string ClassName(plat::Hwnd hwnd) const;
    std::string CaptionUtf8(plat::Hwnd hwnd) const;
    std::string CaptionAnsi(plat::Hwnd hwnd) const;        // the stored code page 932 bytes
    plat::Rect WindowRect(plat::Hwnd hwnd) const;          // screen coordinates
    std::uint32_t Style(plat::Hwnd hwnd) const;
    std::uint32_t ExStyle(plat::Hwnd hwnd) const;
    plat::Hwnd Owner(plat::Hwnd hwnd) const;
    bool IsTopMost(plat::Hwnd hwnd) const;
    std::optional<std::vector<plat::Rect>> WindowRegion(plat::Hwnd hwnd) const;  // banded rects; nullopt: no region
    plat::Color WindowPixel(plat::Hwnd hwnd, int x, int y) const;  // window coordinates; kInvalidColor outside
    plat::Color ScreenPixel(int x, int y) const;           // visible windows composed by z-order and regions
    bool NeedsPaint(plat::Hwnd hwnd) const;                // has an update region
    plat::Hicon WindowIcon(plat::Hwnd hwnd, plat::WParam kind) const;  // from WM_SETICON via DefWindowProcA

    // Messages received by other programs' windows, in order.
    const std::vector<LoggedMessage>& MessageLog() const;
    std::vector<LoggedMessage> MessagesTo(plat::Hwnd hwnd) const;
    void ClearMessageLog();
    // Posts and sends of our program to other programs' windows, in call order.
    const std::vector<OutgoingMessage>& OutgoingMessages() const;

    // SetWindowLongA and SetWindowPos calls of our program, in order (failed ones too).
    const std::vector<WindowChange>& WindowChanges() const;
    std::vector<WindowChange> WindowChangesOf(plat::Hwnd hwnd) const;
    void ClearWindowChanges();

    // GetPixel calls of our program, in order, while logging is on (off by default).
    void LogPixelReads(bool on);
    const std::vector<PixelRead>& PixelReads() const;
    void ClearPixelReads();

    // ------------------------------------------------------------ handles
    HandleCounts Live() const;
    // The size an icon handle was made at; {0, 0} for an invalid one.
    plat::Point IconSize(plat::Hicon icon) const;
    std::vector<TimerInfo> Timers() const;  // in the order they were set
    int TimerSets() const;                  // SetTimer calls of our program, refused ones too
    bool IsLiveRegion(plat::Hrgn rgn) const;
    RegionCallCounts RegionCalls() const;  // calls made, failed ones too
    void ResetRegionCalls();
    // DeleteObject calls refused because a window owns the region: the program
    // deleted what it had handed over. Not cleared by ResetRegionCalls.
    int RefusedRegionDeletes() const;

    // ------------------------------------------------------------ failure injection
    void FailCreateRectRgnAt(int n);   // the n-th CreateRectRgn from now fails (1 = the next); 0 = never
    void FailCombineRgnAt(int n);
    void FailSetWindowRgnAt(int n);
    void RefuseRegion(plat::Hwnd hwnd, bool refuse);  // SetWindowRgn on it fails
    void RefuseTrayIcons(int n);       // the next n NIM_ADD/NIM_MODIFY fail
    // While set, FindWindowExA with a previous child answers nothing and counts
    // a stall. Wine 10's server never answers that call when the child named
    // is being destroyed meanwhile, and from then on every program of the
    // desktop waits on the server: a walk of a dialog's buttons that goes this
    // way can stop the whole desktop as the dialog closes.
    void StallFindWindowAfter(bool stall);
    int FindWindowAfterStalls() const;

    // ------------------------------------------------------------ files and folders
    // Files in memory, found without case as on Windows. Writing one gives it
    // the current virtual time as its last-write time.
    void WriteFile(const std::string& pathUtf8, std::string bytes);
    bool DeleteFile(const std::string& pathUtf8);
    // While locked, opening the file fails (another program holds it without
    // sharing); its stamp can still be read, as on Windows.
    void LockFile(const std::string& pathUtf8, bool locked);
    // Folders: writing a file makes its folders; these make and remove them
    // on their own (removing takes everything inside).
    void MakeFolder(const std::string& pathUtf8);
    bool DeleteFolder(const std::string& pathUtf8);
    // While refused, no folder can be watched for changes, as on a file
    // system that does not report them.
    void RefuseChangeWatches(bool refuse);
    void SetAppDataFolder(std::string pathUtf8);  // "" = the user has none
    void SetLocalAppDataFolder(std::string pathUtf8);  // "" = the user has none
    void SetProgramFolder(std::string pathUtf8);
    std::string AppDataFolder() const;
    std::string LocalAppDataFolder() const;
    std::string ProgramFolder() const;
    // The bytes of a file; nullopt when there is none.
    std::optional<std::string> FileBytes(const std::string& pathUtf8) const;
    // While read-only, nothing in the folder or below it can be made, written,
    // renamed or replaced (as for a user without the right to write there).
    void MakeReadOnly(const std::string& folderUtf8, bool readOnly);

    // ------------------------------------------------------------ the user's registry (HKEY_CURRENT_USER)
    void SetRegistryValue(const std::string& subKeyUtf8, const std::string& nameUtf8, plat::RegValue value);
    bool DeleteRegistryValue(const std::string& subKeyUtf8, const std::string& nameUtf8);
    std::optional<plat::RegValue> RegistryValue(const std::string& subKeyUtf8, const std::string& nameUtf8) const;
    // While denied, our program can neither write nor delete values in the key
    // and the keys below it.
    void DenyRegistryWrites(const std::string& subKeyUtf8, bool deny);
    void FailRegistryWriteAt(int n);  // the n-th write or delete from now fails (1 = the next); 0 = never
    int RegistryWrites() const;       // writes and deletes of our program that took effect

    // ------------------------------------------------------------ local time
    // How far the local time is ahead of UTC; +09:00 (540) unless set. The
    // clock itself is the file clock: 2026-01-01 00:00 UTC at the desktop's start.
    void SetUtcOffset(int minutes);
    int FileStampCalls() const;  // GetFileStamp calls of our program
    int FileReads() const;       // ReadFileBytes calls of our program

    // ------------------------------------------------------------ the shell
    plat::Hwnd Taskbar() const;                              // "Shell_TrayWnd"; 0 when removed
    void SetTaskbar(plat::Rect rect, std::uint32_t state);   // rect and kAbs* bits (re-creates it if removed)
    void RemoveTaskbar();                                    // as when the shell is not running
    const std::vector<AppBar>& AppBars() const;              // registrations, in order of ABM_NEW
    const std::vector<AppBarCall>& AppBarCalls() const;
    void NotifyAppBars(plat::WParam notification);           // sends each registered callback (lParam 0)
    // The shell ends and starts again: its icons and app-bar registrations are
    // forgotten, the taskbar window is made anew (a new handle; the rect and
    // state of SetTaskbar), and the registered message "TaskbarCreated" is
    // posted to every top-level window, as the shell's broadcast reaches them.
    void RestartShell();
    std::vector<TrayIcon> TrayIcons() const;                 // in order of NIM_ADD
    const std::vector<TrayCall>& TrayCalls() const;
    // The program that opens files of an extension (".log"), as Explorer
    // associates it; "" removes it. By default .ini, .txt and .log open in
    // "notepad", as on Windows (Wine 8 associates only .ini).
    void SetShellAssociation(const std::string& extension, std::string program);
    // Every shell open answers this (a value of 32 or less) while it is not 0.
    void FailShellOpens(int answer);
    const std::vector<ShellOpen>& ShellOpens() const;         // in call order

    State& state() { return *state_; }  // for the backend's own files

private:
    std::unique_ptr<State> state_;
    Desktop* previous_ = nullptr;
    bool isDefault_ = false;
    struct DefaultTag {};
    explicit Desktop(DefaultTag);
    static Desktop& Default();
};

// The rectangles of a region handle of the current desktop, banded: sorted by top,
// then left, touching rectangles of a band merged, equal bands joined. nullopt for
// an invalid handle.
std::optional<std::vector<plat::Rect>> RegionRects(plat::Hrgn rgn);

}  // namespace sim
