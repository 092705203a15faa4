// State.h: the simulated desktop's own data, shared by the backend's files.
// Not for tests: they use Desktop.h.
#pragma once

#include "platform/Platform.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/RegionSet.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sim {

using VTime = std::uint64_t;  // virtual milliseconds since the desktop was made; never wraps

// The n-th call from now fails; 0 = never.
struct FailAt {
    int n = 0;
    bool Hit() { return n > 0 && --n == 0; }
};

struct Window {
    plat::Hwnd h{};
    ProgramId program = kOurProgram;
    std::string className;
    std::string captionAnsi;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    plat::Rect rect{};  // relative to the parent's client area; screen for top-level windows
    plat::Hwnd parent{};
    plat::Hwnd owner{};
    std::vector<plat::Hwnd> children;  // z-order, top first
    plat::WndProc proc = nullptr;      // our program's windows
    Proc otherProc;                    // other programs' windows; empty = built-in
    int controlId = 0;
    std::uint64_t serial = 0;          // creation order
    plat::Hrgn region{};               // owned through SetWindowRgn
    bool refuseRegion = false;
    std::optional<plat::Rect> update;  // bounding box of the invalid area
    bool eraseUpdate = false;
    std::vector<plat::Color> surface;  // pixels, top-down, surfaceWidth x surfaceHeight
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    plat::Hicon iconSmall{};
    plat::Hicon iconBig{};
    bool destroying = false;
    bool messageOnly = false;          // made with kHwndMessage: no top-level window
    bool pressed = false;              // built-in button: between down and up
    std::optional<int> dialogResult;   // built-in dialog: set when it ends
    std::uint32_t dialogButtons = 0;

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    bool Visible() const { return (style & plat::kWsVisible) != 0; }
};

// What the window procedure finds in lParam with WM_NCCREATE and WM_CREATE.
struct CreateParams {
    void* userData = nullptr;
};

struct Program {
    std::string name;
    std::string imagePath;      // empty: made from the name (Processes.cpp)
    bool queryRefused = false;  // GetProcessImagePath and GetProcessIntegrityLevel fail, as for another user's process
    bool tokenRefused = false;  // GetProcessIntegrityLevel alone fails, as for a service's process
    std::uint32_t integrity = plat::kIntegrityMedium;  // the mandatory label's relative id
    std::uint32_t lastError = 0;  // plat::GetLastError of its one thread
    bool hung = false;
    std::deque<plat::Message> queue;         // posted messages
    std::vector<std::function<void()>> deferred;  // work after the current message (a dialog ending)
    bool quit = false;
    int quitCode = 0;
};

struct Timer {
    plat::Hwnd hwnd{};
    std::uintptr_t id = 0;
    std::uint32_t elapse = 0;
    VTime due = 0;
    std::uint64_t serial = 0;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<plat::Color> pixels;
    plat::Hdc selectedIn{};
    bool stock = false;
};

struct Dc {
    bool paint = false;   // from BeginPaint: draws on the window
    plat::Hwnd window{};
    plat::Rect clip{};    // paint DCs: the dirty rectangle
    plat::Hbitmap selected{};
};

struct RegionObj {
    RegionSet set;
    plat::Hwnd ownerWindow{};  // 0: held by the program
};

struct MenuObj {
    std::vector<MenuItem> items;
};

struct KernelObject {
    std::string name;  // "" for an unnamed one
    ProgramId program = kOurProgram;  // whose handle it is
};

struct IconObj {
    int width = 0;
    int height = 0;
};

// A monitor: the primary one (index 0) is the screen, SetScreenSize's; others
// stand where a test puts them.
struct Monitor {
    plat::Rect rect{};  // unused for the primary
    int dpi = plat::kDefaultDpi;
};

struct ScriptedEvent {
    VTime due = 0;
    std::uint64_t serial = 0;
    std::function<void()> fn;
};

// Accessibility (Accessibility.cpp): the trees other programs serve, and our
// program's requests.
struct AccTreeNode {
    AccessibleNode spec;  // its children are in `children`
    std::vector<std::shared_ptr<AccTreeNode>> children;
};
struct AccProvider {
    std::shared_ptr<AccTreeNode> root;  // null: the window answers WM_GETOBJECT with 0
    std::uint32_t callMs = 1;
    AccessibleHang hang;
};
// A call of ours that a provider has not returned from: on Windows a thread of
// ours blocked in that program. Held until the provider answers again (its
// hang is lifted, or a slow call's time is up) or its program ends.
struct AccBlockedCall {
    enum class Until { kHangLifted, kProgramAnswers, kTimeIsUp };
    ProgramId program = 0;
    plat::Hwnd window{};
    Until until = Until::kHangLifted;
    std::uint64_t serial = 0;  // kTimeIsUp: which one the scheduled end lifts
};
struct AccRequestObj {
    bool press = false;
    bool answered = false;              // the answer was due (and posted)
    plat::Hwnd window{};
    plat::AccSnapshot snapshot;         // snapshots: read at the start, shown once answered
    std::vector<std::weak_ptr<AccTreeNode>> nodes;  // of the snapshot's elements
    plat::AccPress pressResult = plat::AccPress::kPending;
    bool notAnswering = false;          // snapshots: a press of it went unanswered
};

std::uintptr_t NewHandle();  // process-wide, never reused

class State {
public:
    State();

    // ---- tables
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<plat::Hwnd> topLevel;  // z-order, top first
    std::vector<plat::Hwnd> messageOnly;  // the message-only windows, newest last
    bool stallFindWindowAfter = false;
    int findWindowAfterStalls = 0;
    std::map<std::string, plat::WndProc> classes;  // upper-cased names
    std::map<std::string, plat::Msg> registeredMessages;  // upper-cased names
    std::map<ProgramId, Program> programs;
    std::vector<Timer> timers;
    std::map<std::uintptr_t, Bitmap> bitmaps;
    std::map<std::uintptr_t, Dc> dcs;
    std::map<std::uintptr_t, RegionObj> regions;
    std::map<std::uintptr_t, MenuObj> menus;
    std::map<std::uintptr_t, IconObj> icons;
    std::map<std::uintptr_t, KernelObject> kernelObjects;  // open handles of every program
    plat::Hbitmap stockBitmap{};
    plat::Hwnd foreground{};
    ProgramId current = kOurProgram;  // whose code is running
    ProgramId nextProgram = 2;
    std::uint64_t serial = 0;

    // ---- screen, input, start-up
    int screenWidth = 1024;
    int screenHeight = 768;
    int startupShow = plat::kSwShowNormal;
    plat::Point cursor{};
    bool failCursor = false;
    std::function<void(plat::Hwnd)> beforeCaptionRead;
    std::vector<Monitor> monitors{Monitor{}};
    plat::Rect MonitorRect(std::size_t index) const;  // Monitors.cpp

    // ---- time
    VTime elapsed = 0;
    std::uint32_t start = 0;
    std::multimap<VTime, ScriptedEvent> events;
    std::optional<VTime> stopAt;
    VTime spinAt = 0;
    std::uint64_t spinCount = 0;

    // ---- what the program showed, what the user answers
    std::vector<LoggedMessage> log;
    std::vector<OutgoingMessage> outgoing;
    std::vector<MessageBoxCall> messageBoxes;
    MessageBoxHandler messageBoxHandler;
    std::uint32_t messageBoxOpenMs = 0;
    std::vector<ExitRequest> exitRequests;
    std::vector<MenuShown> menusShown;
    MenuHandler menuHandler;
    bool menuOpen = false;
    std::map<std::uintptr_t, int> dialogResults;  // outlive the dialogs
    std::vector<WindowChange> windowChanges;
    bool logPixels = false;
    std::vector<PixelRead> pixelReads;

    // ---- region calls of our program
    RegionCallCounts regionCalls;
    int refusedRegionDeletes = 0;

    // ---- shell
    plat::Hwnd taskbar{};
    plat::Rect taskbarRect{0, 738, 1024, 768};
    std::uint32_t taskbarState = plat::kAbsAlwaysOnTop;
    std::vector<AppBar> appBars;
    std::vector<AppBarCall> appBarCalls;
    std::vector<TrayIcon> trayIcons;
    std::vector<TrayCall> trayCalls;
    int refuseTray = 0;

    // ---- files (Files.cpp), keyed by the path with ASCII letters in lower case
    struct File {
        std::string bytes;
        plat::FileStamp stamp;
        bool locked = false;
    };
    std::map<std::string, File> files;
    // Folders made, or holding a file once; the user's folders and the
    // folders above them are there without being listed.
    std::set<std::string> folders;
    struct ChangeWatch {
        std::string folder;  // a key, as files have
        std::uint32_t filter = 0;
        bool signalled = false;
        bool more = false;  // changed again since it was signalled
        ProgramId program = kOurProgram;
    };
    std::map<std::uintptr_t, ChangeWatch> changeWatches;
    bool refuseChangeWatches = false;
    // The change watches on the folder (key) whose filter has one of `kinds`
    // are signalled.
    void NotifyChange(const std::string& folderKey, std::uint32_t kinds);
    std::string appDataFolder = "C:\\Users\\ユーザー\\AppData\\Roaming";
    std::string localAppDataFolder = "C:\\Users\\ユーザー\\AppData\\Local";
    std::set<std::string> readOnlyFolders;  // keys
    std::string programFolder = "C:\\Program Files\\Vennik";
    int fileStampCalls = 0;
    int timerSets = 0;  // SetTimer calls of our program
    int fileReads = 0;
    std::uint64_t FileTimeNow() const;

    // ---- the user's registry (Registry.cpp): key -> value name -> value, names as keys are
    std::map<std::string, std::map<std::string, plat::RegValue>> registry;
    std::set<std::string> deniedRegistryKeys;
    FailAt failRegistryWrite;
    int registryWrites = 0;

    // ---- local time (Time.cpp)
    int utcOffsetMinutes = 540;

    // ---- shell opens (Shell.cpp)
    std::map<std::string, std::string> shellAssociations{{".ini", "notepad"}, {".txt", "notepad"}, {".log", "notepad"}};
    int failShellOpen = 0;
    std::vector<ShellOpen> shellOpens;

    // ---- accessibility (Accessibility.cpp)
    std::map<std::uintptr_t, AccProvider> accProviders;  // by window
    std::map<plat::AccRequest, AccRequestObj> accRequests;
    plat::AccRequest nextAccRequest = 1;
    std::vector<AccessiblePressed> accPresses;
    int accCalls = 0;
    std::vector<AccBlockedCall> accBlocked;
    std::map<std::uintptr_t, int> accAsks;  // by window
    std::uint64_t nextAccBlockedSerial = 1;

    // ---- win events (WinEvents.cpp): our program's hooks, by handle
    struct ForegroundHook {
        plat::Hwnd notify{};
        plat::Msg message = 0;
    };
    std::map<std::uintptr_t, ForegroundHook> foregroundHooks;
    std::uint32_t foregroundEventDelayMs = 2;
    bool withholdWinEvents = false;
    bool refuseWinEventHooks = false;
    int foregroundEventsDelivered = 0;
    // The window came to the front: each hook is told after the delay.
    void TellForegroundChanged(plat::Hwnd window);

    // ---- failure injection
    FailAt failCreateRgn, failCombineRgn, failSetWindowRgn;

    // ---- time and queues (Messages.cpp)
    std::uint32_t Now() const { return static_cast<std::uint32_t>(start + elapsed); }
    VTime DueIn(std::uint32_t ms) const { return elapsed + ms; }
    void Schedule(VTime due, std::function<void()> fn);
    void RunDue();  // scripted events now due, other programs' queues, deferred work
    // Blocks our program until ready() or the deadline, moving time; throws Deadlock.
    bool Block(std::optional<VTime> deadline, const std::function<bool()>& ready, const char* what);
    bool HasMessage();
    bool NextMessage(plat::Message* out, bool remove);
    void CountSpin(const char* what);
    bool Post(plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l);
    plat::LResult Call(plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l, bool posted);
    plat::LResult Send(plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l);
    void KillTimersOf(plat::Hwnd h);
    // Records a call of our program addressed to another program's window.
    void LogOutgoing(OutgoingMessage::Call call, plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l,
                     bool delivered, bool refused = false);
    // Whether the system refuses a message of the running program to the window:
    // its program runs at a higher integrity level (User Interface Privilege Isolation).
    bool RefusedByIntegrity(plat::Hwnd h);

    // ---- the window model (WindowTree.cpp)
    Window* Find(plat::Hwnd h);
    const Window* Find(plat::Hwnd h) const;
    std::vector<plat::Hwnd>& Siblings(const Window& w);
    plat::Hwnd Root(plat::Hwnd h) const;
    plat::Point Origin(const Window& w) const;  // screen position of the window's top-left
    bool IsVisible(plat::Hwnd h) const;         // it and all its parents
    plat::Hwnd Create(ProgramId program, std::uint32_t exStyle, const std::string& className,
                      const std::string& captionAnsi, std::uint32_t style, plat::Rect rect, plat::Hwnd parentOrOwner,
                      void* userData, int controlId, Proc otherProc);
    bool Destroy(plat::Hwnd h);  // as the calling program: only its own windows
    bool DestroyTree(plat::Hwnd h);
    void SendDestroy(plat::Hwnd h);
    void Free(plat::Hwnd h);
    void Invalidate(Window& w, const plat::Rect* r, bool erase);
    void ResizeSurface(Window& w);
    void SetCaption(Window& w, std::string_view utf8);

    // ---- z-order, showing and activation (ZOrder.cpp)
    bool Place(plat::Hwnd h, plat::Hwnd after);
    bool Show(plat::Hwnd h, int command);
    bool SetPos(plat::Hwnd h, plat::Hwnd after, int x, int y, int cx, int cy, std::uint32_t flags);
    void BringToTop(plat::Hwnd h);
    void SetForeground(plat::Hwnd h);
    void ActivateOther(plat::Hwnd leaving);

    // ---- regions (Regions.cpp)
    RegionObj* FindRegion(plat::Hrgn r);
    void DropWindowRegion(Window& w);

    // ---- other programs' built-ins (Programs.cpp)
    plat::LResult Builtin(plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l);
    void EndDialog(plat::Hwnd dialog, int result);
    MessageBoxDialog BuildMessageBox(ProgramId program, std::string_view captionUtf8, std::string_view textUtf8,
                                     std::uint32_t buttons, plat::Hwnd owner);

    // ---- shell (Shell.cpp)
    void CreateTaskbar();
};

// Whose code is running, for the length of a scope: `program`'s from here on,
// and again whoever's ran before once the scope ends, however it ends.
class RunAs {
public:
    RunAs(State& s, ProgramId program) : s_(s), saved_(s.current) { s.current = program; }
    ~RunAs() { s_.current = saved_; }
    RunAs(const RunAs&) = delete;
    RunAs& operator=(const RunAs&) = delete;

private:
    State& s_;
    ProgramId saved_;
};

State& S();  // the current desktop's state

// Caption text: UTF-8 to code page 932 with "?" for what it cannot hold, as the
// ANSI calls of Windows show such captions.
std::string ToAnsiLossy(std::string_view utf8);
std::string Upper(std::string_view ascii);

// Ids of a program's process and of its one thread (Processes.cpp).
std::uint32_t ProcessIdOf(ProgramId program);
std::uint32_t ThreadIdOf(ProgramId program);

}  // namespace sim
