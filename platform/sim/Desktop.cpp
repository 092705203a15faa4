// Desktop.cpp: the current desktop and the control surface tests use.
#include "platform/sim/Desktop.h"

#include "platform/sim/State.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace sim {
namespace {

// The desktop that plat calls act on, through S(). Each Desktop made with the public constructor
// saves the former value in previous_ and puts itself here, so nested desktops form a stack with
// the innermost at the top.
Desktop* g_current = nullptr;
// The fallback desktop while it lives. It stays out of the g_current chain, so a test's own
// desktop takes precedence over it whichever was made first.
Desktop* g_default = nullptr;

// Runs `fn` as the window's own program would.
template <class F>
auto AsOwner(State& s, plat::Hwnd h, F fn) {
    // With an unknown handle, fn still runs, as whichever program is acting now, so the wrapped
    // State call decides what a bad handle returns.
    const Window* w = s.Find(h);
    RunAs owner(s, w ? w->program : s.current);
    return fn();
}

}  // namespace

// The message is printed when the error is constructed, so it reaches the test output even if a
// caller catches or swallows the exception.
Error::Error(std::string what) : what_(std::move(what)) {
    std::fprintf(stderr, "sim: %s\n", what_.c_str());
}

// The first handle is 0x10004, the next 0x10008, and so on in steps of 4. Desktop::Reset does not
// rewind the counter.
std::uintptr_t NewHandle() {
    // Process-wide, so that a handle kept from an earlier desktop never comes back.
    static std::uintptr_t next = 0x10000;
    next += 4;
    return next;
}

// Fills the tables but makes no window. The taskbar comes from CreateTaskbar, which Desktop calls
// afterwards, once S() can already find this state.
State::State() {
    programs[kOurProgram].name = "our program";
    programs[kShellProgram].name = "shell";
    // The system's classes every program may use; ours behave as the built-ins.
    for (const char* system : {"#32770", "BUTTON", "STATIC"}) classes.emplace(system, &Desktop::BuiltinProc);
    Bitmap stock;
    stock.width = 1;
    stock.height = 1;
    stock.pixels = {0};
    stock.stock = true;
    stockBitmap = plat::Hbitmap{NewHandle()};
    // The stock bitmap belongs to the system, so Live() leaves it out of the count of bitmaps.
    bitmaps.emplace(plat::Raw(stockBitmap), std::move(stock));
    // A strip 30 pixels high along the bottom edge: on a 1024 by 768 screen it would be {0, 738,
    // 1024, 768}. It is worked out once, here; SetScreenSize does not move it, SetTaskbar does.
    taskbarRect = {0, screenHeight - 30, screenWidth, screenHeight};
}

// Looks the desktop up afresh on each call. Don't keep the reference across a Reset or the end of
// a Desktop, since both free the State behind it.
State& S() { return Desktop::Current().state(); }

Desktop::Desktop() : state_(std::make_unique<State>()), previous_(g_current) {
    // Must come before CreateTaskbar: code that goes through S(), as BuiltinProc does, would
    // otherwise work on the previous desktop while this one's taskbar is being made.
    g_current = this;
    state_->CreateTaskbar();
}

Desktop::Desktop(DefaultTag) : state_(std::make_unique<State>()), isDefault_(true) {
    // Set before CreateTaskbar so that a call to Current() from inside it finds this object.
    // Without that, Current() would call Default() again while its static is still being
    // initialised, which C++ leaves undefined.
    g_default = this;
    state_->CreateTaskbar();
}

// Desktops must end in the reverse order of their making. Only the innermost one puts its
// predecessor back; one that is not current leaves g_current as it is.
Desktop::~Desktop() {
    if (isDefault_) {
        g_default = nullptr;
    } else if (g_current == this) {
        g_current = previous_;
    }
}

// Made on first use, so a run in which some Desktop is current at each lookup does not build it.
Desktop& Desktop::Default() {
    static Desktop d{DefaultTag{}};
    return d;
}

Desktop& Desktop::Current() {
    if (g_current) return *g_current;
    if (g_default) return *g_default;
    return Default();
}

// Replaces the whole State, so pending events, windows, logs and hooks go with the old one. The
// Desktop object and its place in the g_current chain stay the same.
void Desktop::Reset() {
    state_ = std::make_unique<State>();
    state_->CreateTaskbar();
}

// ------------------------------------------------------------ screen and start-up
void Desktop::SetScreenSize(int width, int height) {
    state_->screenWidth = width;
    state_->screenHeight = height;
}
// Returns the index that the DPI calls take. Those look it up with at(), so an index out of range
// throws std::out_of_range.
int Desktop::AddMonitor(plat::Rect rect, int dpi) {
    state_->monitors.push_back(Monitor{rect, dpi});
    return static_cast<int>(state_->monitors.size()) - 1;
}

void Desktop::SetMonitorDpi(int monitor, int dpi) { state_->monitors.at(static_cast<std::size_t>(monitor)).dpi = dpi; }

int Desktop::MonitorDpi(int monitor) const { return state_->monitors.at(static_cast<std::size_t>(monitor)).dpi; }

// Plays a DPI change in the order our windows see it: the monitor's new value first, then a sent
// WM_DPICHANGED for each visible top-level window of ours centred on it, and last a posted
// WM_SETTINGCHANGE to the top-level windows other than the taskbar.
void Desktop::ChangeMonitorDpi(int monitor, int dpi) {
    State& s = *state_;
    // Read before it is overwritten, because the suggested size is scaled by new over old. From 96
    // to 144, a window with left 100 and width 200 gets 200 * 144 / 96 = 300, so its right edge
    // becomes 400.
    const int before = MonitorDpi(monitor);
    SetMonitorDpi(monitor, dpi);
    const plat::Rect screen = s.MonitorRect(static_cast<std::size_t>(monitor));
    // Walks a copy, since a handler of the sent message may create or destroy windows and so
    // change topLevel. For the same reason each handle is looked up again before use.
    for (plat::Hwnd h : std::vector<plat::Hwnd>(s.topLevel)) {
        const Window* w = s.Find(h);
        if (w == nullptr || w->program != kOurProgram || !s.IsVisible(h)) continue;
        const plat::Rect r = WindowRect(h);
        const int cx = (r.left + r.right) / 2;
        const int cy = (r.top + r.bottom) / 2;
        // The window belongs to the monitor that holds its centre. Right and bottom edges are
        // exclusive, so a centre exactly on the border of two adjoining monitors counts for one of
        // them, not both.
        if (cx < screen.left || cx >= screen.right || cy < screen.top || cy >= screen.bottom) continue;
        // The same place, the size in the new DPI's pixels.
        plat::Rect suggested{r.left, r.top, r.left + (r.right - r.left) * dpi / before,
                             r.top + (r.bottom - r.top) * dpi / before};
        // WM_DPICHANGED carries the horizontal and vertical DPI in the low and high words; 144
        // gives 0x00900090.
        const plat::WParam both = static_cast<plat::WParam>(dpi) | (static_cast<plat::WParam>(dpi) << 16);
        // Sent, not posted: lParam points at a local rectangle that is gone once this pass of the
        // loop ends.
        s.Send(h, plat::kWmDpiChanged, both, reinterpret_cast<plat::LParam>(&suggested));
    }
    for (plat::Hwnd h : std::vector<plat::Hwnd>(s.topLevel)) {
        if (h != s.taskbar) s.Post(h, plat::kWmSettingChange, 0, 0);
    }
}

void Desktop::BroadcastDisplayChange() {
    State& s = *state_;
    for (plat::Hwnd h : std::vector<plat::Hwnd>(s.topLevel)) {
        // WM_DISPLAYCHANGE has the colour depth in wParam and the screen's width and height in
        // lParam. The values are those at the time of the call, so set the screen size first.
        if (h != s.taskbar) s.Post(h, plat::kWmDisplayChange, 32, plat::MakeLParam(s.screenWidth, s.screenHeight));
    }
}

plat::Point Desktop::IconSize(plat::Hicon icon) const {
    const auto it = state_->icons.find(plat::Raw(icon));
    if (it == state_->icons.end()) return {};
    return {it->second.width, it->second.height};
}

void Desktop::SetStartupShowCommand(int command) { state_->startupShow = command; }
void Desktop::SetCursorPos(plat::Point at) { state_->cursor = at; }
void Desktop::FailGetCursorPos(bool fail) { state_->failCursor = fail; }

void Desktop::BeforeCaptionRead(std::function<void(plat::Hwnd)> hook) { state_->beforeCaptionRead = std::move(hook); }

// ------------------------------------------------------------ virtual time
void Desktop::SetTime(std::uint32_t tick) {
    // Moves the tick that programs read without moving elapsed, the time events are keyed by, so
    // events already scheduled keep their distance. The arithmetic may wrap: with elapsed 500 and
    // tick 200, start becomes 0xFFFFFED4, and adding 500 gives 200 again.
    state_->start = tick - static_cast<std::uint32_t>(state_->elapsed);
}
std::uint32_t Desktop::Now() const { return state_->Now(); }

void Desktop::At(std::uint32_t tick, std::function<void()> fn) {
    // The 32-bit difference makes this right across the tick's wrap: at 0xFFFFFFF0, tick 0x10 is
    // 32 ms ahead. A tick that has already passed therefore counts as nearly 2^32 ms in the
    // future, not as due now.
    state_->Schedule(state_->elapsed + static_cast<std::uint32_t>(tick - state_->Now()), std::move(fn));
}

void Desktop::After(std::uint32_t ms, std::function<void()> fn) {
    state_->Schedule(state_->DueIn(ms), std::move(fn));
}

// Moves time from event to event up to the deadline. Unlike RunFor it does not run our message
// loop, so what the events post to us stays queued until something pumps.
void Desktop::AdvanceTime(std::uint32_t ms) {
    State& s = *state_;
    VTime deadline = s.DueIn(ms);
    for (;;) {
        // Runs before the deadline test, so events due exactly at the deadline still happen in
        // this call.
        s.RunDue();
        if (s.elapsed >= deadline) return;
        VTime next = deadline;
        if (!s.events.empty()) next = std::min(next, s.events.begin()->first);
        // Jumps straight to the next event, or to the deadline if that is nearer. The max keeps
        // time from going backwards when an event itself moved elapsed past that point.
        s.elapsed = std::max(next, s.elapsed);
    }
}

namespace {
// Our message loop until nothing is ready; false when it took WM_QUIT.
bool DispatchReady() {
    plat::Message m;
    while (plat::PeekMessageA(&m, true)) {
        // Stops at once; messages still queued behind the quit are left there.
        if (m.message == plat::kWmQuit) return false;
        plat::TranslateMessage(m);
        plat::DispatchMessageA(m);
    }
    return true;
}
}  // namespace

// Lets our program live for ms of virtual time: dispatch what is ready, block until a message or
// the deadline, and repeat. False means that WM_QUIT ended the run early.
bool Desktop::RunFor(std::uint32_t ms) {
    State& s = *state_;
    VTime deadline = s.DueIn(ms);
    for (;;) {
        // Dispatching comes before the deadline test, so messages that became ready at the
        // deadline are handled, and RunFor(0) still drains what is waiting.
        if (!DispatchReady()) return false;
        if (s.elapsed >= deadline) return true;
        s.Block(deadline, [&] { return s.HasMessage(); }, "RunFor");
    }
}

bool Desktop::Pump() { return DispatchReady(); }

void Desktop::StopAt(std::uint32_t tick) {
    state_->stopAt = state_->elapsed + static_cast<std::uint32_t>(tick - state_->Now());
}

void Desktop::WakeAt(std::uint32_t tick) {
    // The raw pointer is sound because the event is stored in the very State it points to: Reset
    // discards both together.
    State* s = state_.get();
    // A WM_NULL for no window ends a wait for messages without giving any window something to do.
    At(tick, [s] { s->programs[kOurProgram].queue.push_back({plat::kNoWindow, plat::kWmNull, 0, 0, s->Now(), s->cursor}); });
}

void Desktop::QuitAt(std::uint32_t tick, int exitCode) {
    State* s = state_.get();
    At(tick, [s, exitCode] {
        // Quitting is a flag with an exit code on the program, as PostQuitMessage sets it, not a
        // message placed in the queue.
        s->programs[kOurProgram].quit = true;
        s->programs[kOurProgram].quitCode = exitCode;
    });
}

void Desktop::PostToOurProgram(plat::Hwnd hwnd, plat::Msg msg, plat::WParam w, plat::LParam l) {
    // Goes straight into the queue and does not check the handle, so a test can deliver a message
    // for a window that has already gone. Time and cursor are stamped now.
    state_->programs[kOurProgram].queue.push_back({hwnd, msg, w, l, state_->Now(), state_->cursor});
}

// ------------------------------------------------------------ other programs
ProgramId Desktop::AddProgram(std::string name) {
    ProgramId id = state_->nextProgram++;
    state_->programs[id].name = std::move(name);
    return id;
}

// Runs fn with another program as the caller of the plat functions. Our own program is refused, as
// is an id that is not in the table.
void Desktop::ActAs(ProgramId program, const std::function<void()>& fn) {
    if (program == kOurProgram || !state_->programs.contains(program)) {
        throw Error("ActAs: " + std::to_string(program) + " is not another program made with AddProgram");
    }
    ProgramId saved = state_->current;
    state_->current = program;
    // Restored by a destructor, so an exception thrown by fn does not leave the rest of the test
    // acting as the other program.
    struct Restore {
        State& s;
        ProgramId p;
        ~Restore() { s.current = p; }
    } restore{*state_, saved};
    fn();
}

void Desktop::SetHung(ProgramId program, bool hung) {
    state_->programs[program].hung = hung;
    // A call that waited for it comes back.
    if (!hung) {
        // Frees the calls that waited for this program to answer. Those stuck in a provider's own
        // hang stay held until HangAccessible changes it, and slow ones until their time is up.
        std::erase_if(state_->accBlocked, [&](const AccBlockedCall& c) {
            return c.program == program && c.until == AccBlockedCall::Until::kProgramAnswers;
        });
    }
}

void Desktop::EndProgram(ProgramId program) {
    if (program == kOurProgram || !state_->programs.contains(program)) {
        throw Error("EndProgram: " + std::to_string(program) + " is not another program made with AddProgram");
    }
    // Collected first, because destroying windows changes topLevel, which must not happen while it
    // is being walked.
    std::vector<plat::Hwnd> own;
    for (plat::Hwnd h : state_->topLevel) {
        if (const Window* w = state_->Find(h); w && w->program == program) own.push_back(h);
    }
    for (plat::Hwnd h : own) Destroy(h);
    // Whatever our held calls were waiting for, they end with the program. Its entry in programs
    // stays, so the id is still known afterwards.
    std::erase_if(state_->accBlocked, [&](const AccBlockedCall& c) { return c.program == program; });
}

ProgramId Desktop::ProgramOf(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    // -1 stands for a handle that is no window.
    return w ? w->program : -1;
}

plat::Hwnd Desktop::CreateWindowFor(ProgramId program, const WindowSpec& spec) {
    if (program == kOurProgram || !state_->programs.contains(program)) {
        throw Error("CreateWindowFor: " + std::to_string(program) + " is not another program made with AddProgram");
    }
    // The caption is stored in the ANSI code page, so characters it cannot hold are lost here, and
    // CaptionUtf8 cannot bring them back.
    return state_->Create(program, spec.exStyle, spec.className, ToAnsiLossy(spec.captionUtf8), spec.style,
                          spec.rect, spec.parentOrOwner, nullptr, spec.controlId, spec.proc);
}

bool Desktop::Destroy(plat::Hwnd hwnd) {
    // Runs as the window's program, as a window may be destroyed only by its own side on Windows.
    // The lambda's result is passed through.
    return AsOwner(*state_, hwnd, [&] { return state_->Destroy(hwnd); });
}

bool Desktop::Show(plat::Hwnd hwnd, int command) {
    return AsOwner(*state_, hwnd, [&] { return state_->Show(hwnd, command); });
}

// Takes edges and passes a size on: {10, 20, 110, 70} places a 100 by 50 window at 10, 20. The
// flags leave z-order and activation alone, so the kNoWindow given as the window to insert after
// has no effect.
bool Desktop::Move(plat::Hwnd hwnd, plat::Rect r) {
    return AsOwner(*state_, hwnd, [&] {
        return state_->SetPos(hwnd, plat::kNoWindow, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              plat::kSwpNoZOrder | plat::kSwpNoActivate);
    });
}

bool Desktop::SetCaption(plat::Hwnd hwnd, std::string captionUtf8) {
    Window* w = state_->Find(hwnd);
    if (!w) return false;
    state_->SetCaption(*w, captionUtf8);
    return true;
}

plat::LResult Desktop::BuiltinProc(plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) {
    // A window procedure gets no desktop pointer, so the message is handled by whichever desktop
    // is current when it arrives.
    return S().Builtin(h, m, w, l);
}

plat::Hwnd Desktop::CreateButton(ProgramId program, plat::Hwnd parent, std::string captionUtf8, int controlId,
                                 plat::Rect rect) {
    WindowSpec spec;
    spec.className = "Button";
    spec.captionUtf8 = std::move(captionUtf8);
    spec.style = plat::kWsChild | plat::kWsVisible;
    spec.rect = rect;
    spec.parentOrOwner = parent;
    spec.controlId = controlId;
    return CreateWindowFor(program, spec);
}

MessageBoxDialog Desktop::ShowMessageBox(ProgramId program, std::string captionUtf8, std::string textUtf8,
                                         std::uint32_t buttons) {
    if (program == kOurProgram || !state_->programs.contains(program)) {
        throw Error("ShowMessageBox: " + std::to_string(program) + " is not another program made with AddProgram");
    }
    return state_->BuildMessageBox(program, captionUtf8, textUtf8, buttons, plat::kNoWindow);
}

// Builds the frame, then its buttons as children. If the frame cannot be made, the result has
// kNoWindow and no buttons.
Dialog Desktop::ShowDialog(ProgramId program, const DialogSpec& spec) {
    WindowSpec frame;
    frame.className = spec.className;
    frame.captionUtf8 = spec.captionUtf8;
    frame.style = plat::kWsPopup | plat::kWsVisible;
    frame.rect = spec.rect;
    Dialog out;
    out.dialog = CreateWindowFor(program, frame);
    if (out.dialog == plat::kNoWindow) return out;
    for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
        const int column = static_cast<int>(i);
        WindowSpec b;
        b.className = spec.buttons[i].className;
        b.captionUtf8 = spec.buttons[i].captionUtf8;
        b.style = plat::kWsChild | plat::kWsVisible;
        // One row, 80 wide with gaps of 20: button 0 spans x from 10 to 90, button 1 from 110 to
        // 190. Coordinates are relative to the dialog.
        b.rect = {10 + 100 * column, 80, 90 + 100 * column, 104};
        b.parentOrOwner = out.dialog;
        // Ids start at 1, so the first two buttons have the ids Windows gives to OK and Cancel.
        b.controlId = 1 + column;
        b.proc = spec.buttons[i].proc;
        out.buttons.push_back(CreateWindowFor(program, b));
    }
    // Last, so that whoever reacts to the new foreground window finds the buttons already in
    // place.
    if (spec.inFront) BringToFront(out.dialog);
    return out;
}

// Empty until a result has been recorded for the dialog. Results are keyed by handle, and as
// handles are not reused within a process, an old dialog's result cannot be taken for a new one's.
std::optional<int> Desktop::DialogResult(plat::Hwnd dialog) const {
    auto it = state_->dialogResults.find(plat::Raw(dialog));
    if (it == state_->dialogResults.end()) return std::nullopt;
    return it->second;
}

// ------------------------------------------------------------ what the user does
bool Desktop::BringToFront(plat::Hwnd hwnd) {
    State& s = *state_;
    if (!s.Find(hwnd)) return false;
    // A child's handle is accepted too: its top-level window is what gets raised and made
    // foreground.
    plat::Hwnd root = s.Root(hwnd);
    s.BringToTop(root);
    s.SetForeground(root);
    return true;
}

// Queues a press and a release at the button's centre, in its own coordinates: an 80 by 24 button
// is hit at 40, 12. True means queued; the click takes effect when the owning program handles its
// messages.
bool Desktop::ClickButton(plat::Hwnd button) {
    Window* w = state_->Find(button);
    if (!w) return false;
    plat::LParam centre = plat::MakeLParam(w->Width() / 2, w->Height() / 2);
    state_->programs[w->program].queue.push_back({button, plat::kWmLButtonDown, 1, centre, Now(), state_->cursor});
    state_->programs[w->program].queue.push_back({button, plat::kWmLButtonUp, 0, centre, Now(), state_->cursor});
    return true;
}

// Takes the first icon with this uid. Uids are chosen per window, so when two windows use the same
// one, call the overload that names the window.
bool Desktop::PressTrayIcon(std::uint32_t uid, plat::Msg mouseMessage) {
    for (const auto& icon : state_->trayIcons) {
        if (icon.uid == uid) return PressTrayIcon(icon.hwnd, uid, mouseMessage);
    }
    return false;
}

bool Desktop::PressTrayIcon(plat::Hwnd hwnd, std::uint32_t uid, plat::Msg mouseMessage) {
    State& s = *state_;
    for (const auto& icon : s.trayIcons) {
        if (icon.hwnd != hwnd || icon.uid != uid) continue;
        // An icon added without a callback message has nowhere to report the mouse, so the press
        // is refused.
        if (!icon.hasCallback) return false;
        const Window* w = s.Find(hwnd);
        if (!w) return false;
        // The tray's classic form: the icon's uid in wParam and the mouse message in lParam,
        // queued to the program that owns the window.
        s.programs[w->program].queue.push_back(
            {hwnd, icon.callbackMessage, uid, static_cast<plat::LParam>(mouseMessage), s.Now(), s.cursor});
        return true;
    }
    return false;
}

void Desktop::SetMenuHandler(MenuHandler handler) { state_->menuHandler = std::move(handler); }
void Desktop::SetMessageBoxHandler(MessageBoxHandler handler) { state_->messageBoxHandler = std::move(handler); }
void Desktop::KeepMessageBoxesOpen(std::uint32_t ms) { state_->messageBoxOpenMs = ms; }

// ------------------------------------------------------------ what the program shows
const std::vector<MessageBoxCall>& Desktop::MessageBoxes() const { return state_->messageBoxes; }
const std::vector<ExitRequest>& Desktop::ExitRequests() const { return state_->exitRequests; }
const std::vector<MenuShown>& Desktop::MenusShown() const { return state_->menusShown; }
plat::Hwnd Desktop::Foreground() const { return state_->foreground; }
std::vector<plat::Hwnd> Desktop::TopLevelWindows() const { return state_->topLevel; }

std::vector<plat::Hwnd> Desktop::VisibleWindows() const {
    std::vector<plat::Hwnd> out;
    for (plat::Hwnd h : state_->topLevel) {
        // Relies on topLevel holding live windows and nothing else: the result of Find is used
        // without a null check, here and in TaskbarButtons.
        if (state_->Find(h)->Visible()) out.push_back(h);
    }
    return out;
}

std::vector<plat::Hwnd> Desktop::Children(plat::Hwnd parent) const {
    const Window* w = state_->Find(parent);
    return w ? w->children : std::vector<plat::Hwnd>{};
}

std::vector<plat::Hwnd> Desktop::TaskbarButtons() const {
    std::vector<plat::Hwnd> out;
    for (plat::Hwnd h : state_->topLevel) {
        const Window* w = state_->Find(h);
        if (!w->Visible()) continue;
        // The app-window style earns a button by itself, even for an owned window. Without it, a
        // window needs to be unowned and not a tool window, so an ordinary owned dialog gets none.
        bool app = (w->exStyle & plat::kWsExAppWindow) != 0;
        bool plain = w->owner == plat::kNoWindow && !(w->exStyle & plat::kWsExToolWindow);
        if (app || plain) out.push_back(h);
    }
    return out;
}

// Covers children and hidden windows as well, since it reads the full window table. Sorting by
// serial gives a stable order that does not depend on the map's.
std::vector<plat::Hwnd> Desktop::OurWindows() const {
    std::vector<const Window*> ours;
    for (const auto& [raw, w] : state_->windows) {
        if (w->program == kOurProgram) ours.push_back(w.get());
    }
    std::sort(ours.begin(), ours.end(), [](const Window* a, const Window* b) { return a->serial < b->serial; });
    std::vector<plat::Hwnd> out;
    for (const Window* w : ours) out.push_back(w->h);
    return out;
}

std::string Desktop::ClassName(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    return w ? w->className : std::string();
}

std::string Desktop::CaptionUtf8(plat::Hwnd hwnd) const { return plat::AnsiToUtf8(CaptionAnsi(hwnd)); }

std::string Desktop::CaptionAnsi(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    return w ? w->captionAnsi : std::string();
}

plat::Rect Desktop::WindowRect(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    if (!w) return {};
    // A window's rect is relative to its parent, so the screen position has to come from Origin;
    // the size is the same in both.
    plat::Point o = state_->Origin(*w);
    return {o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

std::uint32_t Desktop::Style(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    return w ? w->style : 0;
}

std::uint32_t Desktop::ExStyle(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    return w ? w->exStyle : 0;
}

plat::Hwnd Desktop::Owner(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    return w ? w->owner : plat::kNoWindow;
}

bool Desktop::IsTopMost(plat::Hwnd hwnd) const { return (ExStyle(hwnd) & plat::kWsExTopMost) != 0; }

std::optional<std::vector<plat::Rect>> Desktop::WindowRegion(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    // Nothing is returned both for a bad handle and for a window without a region. An empty list
    // is different: a region is set, but it holds no area.
    if (!w || w->region == plat::kNoRegion) return std::nullopt;
    return state_->regions.at(plat::Raw(w->region)).set.Rects();
}

// Reads the window's own surface in the window's coordinates. Child windows are not blended in;
// ScreenPixel does that.
plat::Color Desktop::WindowPixel(plat::Hwnd hwnd, int x, int y) const {
    const Window* w = state_->Find(hwnd);
    if (!w || x < 0 || y < 0 || x >= w->surfaceWidth || y >= w->surfaceHeight) return plat::kInvalidColor;
    return w->surface[static_cast<std::size_t>(y) * w->surfaceWidth + x];
}

namespace {
// The pixel of `list` (siblings, top first) at x, y relative to their parent; false if none shows there.
bool PixelAmong(const State& s, const std::vector<plat::Hwnd>& list, int x, int y, plat::Color* out) {
    for (plat::Hwnd h : list) {
        const Window* w = s.Find(h);
        if (!w->Visible()) continue;
        // Turns the parent's coordinates into this window's. Screen point 150, 90 in a window at
        // 100, 50 becomes 50, 40, and in its child at 10, 10 it becomes 40, 30.
        int lx = x - w->rect.left;
        int ly = y - w->rect.top;
        if (lx < 0 || ly < 0 || lx >= w->Width() || ly >= w->Height()) continue;
        // Outside its region a window is not there, so the search goes on to the sibling beneath
        // it.
        if (w->region != plat::kNoRegion && !s.regions.at(plat::Raw(w->region)).set.Contains(lx, ly)) continue;
        // Children lie over their parent, so they are asked first. As this is reached only inside
        // the parent's bounds and region, children are clipped to both.
        if (PixelAmong(s, w->children, lx, ly, out)) return true;
        *out = lx < w->surfaceWidth && ly < w->surfaceHeight
                   ? w->surface[static_cast<std::size_t>(ly) * w->surfaceWidth + lx]
                   : kUnpainted;
        return true;
    }
    return false;
}
}  // namespace

plat::Color Desktop::ScreenPixel(int x, int y) const {
    // Stays as the answer when no visible window covers the point.
    plat::Color c = kDesktopColor;
    PixelAmong(*state_, state_->topLevel, x, y, &c);
    return c;
}

bool Desktop::NeedsPaint(plat::Hwnd hwnd) const {
    const Window* w = state_->Find(hwnd);
    return w && w->update.has_value();
}

plat::Hicon Desktop::WindowIcon(plat::Hwnd hwnd, plat::WParam kind) const {
    const Window* w = state_->Find(hwnd);
    if (!w) return plat::kNoIcon;
    // Any kind other than kIconBig gets the small icon.
    return kind == plat::kIconBig ? w->iconBig : w->iconSmall;
}

const std::vector<LoggedMessage>& Desktop::MessageLog() const { return state_->log; }

std::vector<LoggedMessage> Desktop::MessagesTo(plat::Hwnd hwnd) const {
    std::vector<LoggedMessage> out;
    for (const auto& m : state_->log) {
        if (m.hwnd == hwnd) out.push_back(m);
    }
    return out;
}

// Clears the outgoing messages along with the log. Window changes and pixel reads have their own
// clear calls.
void Desktop::ClearMessageLog() {
    state_->log.clear();
    state_->outgoing.clear();
}

const std::vector<OutgoingMessage>& Desktop::OutgoingMessages() const { return state_->outgoing; }

const std::vector<WindowChange>& Desktop::WindowChanges() const { return state_->windowChanges; }

std::vector<WindowChange> Desktop::WindowChangesOf(plat::Hwnd hwnd) const {
    std::vector<WindowChange> out;
    for (const auto& c : state_->windowChanges) {
        if (c.hwnd == hwnd) out.push_back(c);
    }
    return out;
}

void Desktop::ClearWindowChanges() { state_->windowChanges.clear(); }

void Desktop::LogPixelReads(bool on) { state_->logPixels = on; }
const std::vector<PixelRead>& Desktop::PixelReads() const { return state_->pixelReads; }
void Desktop::ClearPixelReads() { state_->pixelReads.clear(); }

// ------------------------------------------------------------ handles
HandleCounts Desktop::Live() const {
    const State& s = *state_;
    HandleCounts c;
    for (const auto& [raw, w] : s.windows) c.windows += w->program == kOurProgram ? 1 : 0;
    for (const auto& [raw, r] : s.regions) {
        // Regions of other programs' windows are not ours to count.
        const Window* owner = s.Find(r.ownerWindow);
        // A region not attached to a window counts as a plain handle; one attached to a window of
        // ours is counted apart. Regions of other programs' windows, or of a window that is gone,
        // appear in neither number.
        if (r.ownerWindow == plat::kNoWindow) {
            ++c.regions;
        } else if (owner && owner->program == kOurProgram) {
            ++c.windowRegions;
        }
    }
    for (const auto& [raw, b] : s.bitmaps) c.bitmaps += b.stock ? 0 : 1;
    // These tables are counted whole, whichever program made the entries, unlike windows and
    // kernel objects, which are filtered to ours.
    c.dcs = static_cast<int>(s.dcs.size());
    c.icons = static_cast<int>(s.icons.size());
    c.menus = static_cast<int>(s.menus.size());
    c.timers = static_cast<int>(s.timers.size());
    for (const auto& [raw, k] : s.kernelObjects) c.kernelObjects += k.program == kOurProgram ? 1 : 0;
    // Directory-style change watches are kept in a table of their own but added to the same count
    // as the other kernel objects.
    for (const auto& [raw, w] : s.changeWatches) c.kernelObjects += w.program == kOurProgram ? 1 : 0;
    c.accessibleRequests = static_cast<int>(s.accRequests.size());
    c.winEventHooks = static_cast<int>(s.foregroundHooks.size());
    return c;
}

std::vector<TimerInfo> Desktop::Timers() const {
    std::vector<const Timer*> set;
    for (const auto& t : state_->timers) set.push_back(&t);
    // Sorted through pointers by serial, so the result does not depend on how the timer table
    // orders its entries.
    std::sort(set.begin(), set.end(), [](const Timer* a, const Timer* b) { return a->serial < b->serial; });
    std::vector<TimerInfo> out;
    for (const Timer* t : set) out.push_back({t->hwnd, t->id, t->elapse});
    return out;
}

int Desktop::TimerSets() const { return state_->timerSets; }

bool Desktop::IsLiveRegion(plat::Hrgn rgn) const { return state_->regions.contains(plat::Raw(rgn)); }
RegionCallCounts Desktop::RegionCalls() const { return state_->regionCalls; }
void Desktop::ResetRegionCalls() { state_->regionCalls = {}; }
int Desktop::RefusedRegionDeletes() const { return state_->refusedRegionDeletes; }

// ------------------------------------------------------------ failure injection
void Desktop::FailCreateRectRgnAt(int n) { state_->failCreateRgn.n = n; }
void Desktop::FailCombineRgnAt(int n) { state_->failCombineRgn.n = n; }
void Desktop::FailSetWindowRgnAt(int n) { state_->failSetWindowRgn.n = n; }
void Desktop::RefuseRegion(plat::Hwnd hwnd, bool refuse) {
    if (Window* w = state_->Find(hwnd)) w->refuseRegion = refuse;
}
void Desktop::RefuseTrayIcons(int n) { state_->refuseTray = n; }

// ------------------------------------------------------------ the shell
plat::Hwnd Desktop::Taskbar() const { return state_->Find(state_->taskbar) ? state_->taskbar : plat::kNoWindow; }

void Desktop::SetTaskbar(plat::Rect rect, std::uint32_t state) {
    State& s = *state_;
    // Stored before looking for the window, so the new values also hold when the taskbar is
    // missing and has to be created.
    s.taskbarRect = rect;
    s.taskbarState = state;
    Window* w = s.Find(s.taskbar);
    if (!w) {
        s.CreateTaskbar();
        return;
    }
    w->rect = rect;
    // The surface has to get its new size before the fill, or the grey would cover the old pixels
    // and not the new ones.
    s.ResizeSurface(*w);
    std::fill(w->surface.begin(), w->surface.end(), plat::Rgb(192, 192, 192));
}

void Desktop::RemoveTaskbar() {
    State& s = *state_;
    if (!s.Find(s.taskbar)) return;
    // Destroyed as the program that owns it, the way Destroy does for other windows. The stored
    // rectangle and state remain for a later CreateTaskbar.
    AsOwner(s, s.taskbar, [&] { return s.DestroyTree(s.taskbar); });
    s.taskbar = plat::kNoWindow;
}

const std::vector<AppBar>& Desktop::AppBars() const { return state_->appBars; }
const std::vector<AppBarCall>& Desktop::AppBarCalls() const { return state_->appBarCalls; }

void Desktop::NotifyAppBars(plat::WParam notification) {
    State& s = *state_;
    RunAs shell(s, kShellProgram);
    // Differs from Windows: the shell's send runs at once, not when our program next pumps.
    for (AppBar bar : std::vector<AppBar>(s.appBars)) {
        if (s.Find(bar.hwnd)) s.Send(bar.hwnd, bar.callbackMessage, notification, 0);
    }
}

// Acts out a restart of Explorer: the taskbar, tray icons and app bars vanish, a new taskbar
// appears, and then TaskbarCreated is posted so that programs can add their icons again.
void Desktop::RestartShell() {
    State& s = *state_;
    RemoveTaskbar();
    // Forgotten before the announcement, so an icon added in reply to it meets an empty tray and
    // not its own old entry.
    s.trayIcons.clear();
    s.appBars.clear();
    s.CreateTaskbar();
    ProgramId saved = s.current;
    s.current = kShellProgram;
    const plat::Msg created = plat::RegisterWindowMessageA("TaskbarCreated");
    s.current = saved;
    // Posted, so programs react when they next pump, after this function has finished with the
    // shell's state.
    for (plat::Hwnd h : std::vector<plat::Hwnd>(s.topLevel)) {
        if (h != s.taskbar) s.Post(h, created, 0, 0);
    }
}

std::vector<TrayIcon> Desktop::TrayIcons() const { return state_->trayIcons; }
const std::vector<TrayCall>& Desktop::TrayCalls() const { return state_->trayCalls; }

// Looks in the current desktop, not in a given one. An unknown handle gives nothing, while a valid
// but empty region gives an empty list.
std::optional<std::vector<plat::Rect>> RegionRects(plat::Hrgn rgn) {
    const RegionObj* r = S().FindRegion(rgn);
    if (!r) return std::nullopt;
    return r->set.Rects();
}

}  // namespace sim
