// Messages.cpp: the message queue, sending, timers and the tick count.
#include <iterator>

#include "platform/IdlePath.h"
#include "platform/win32/Win32Convert.h"

namespace plat {

// Wraps the message queue, sending, waiting and timers, and turns the system's MSG into the seam's
// Message and back. A loop sleeps in WaitForMessage or WaitForMessageOrChange, takes messages with
// PeekMessageA or GetMessageA, and passes them to TranslateMessage and then DispatchMessageA.
// Taking and dispatching use the wide calls whatever the names say, while posting, sending and
// registering use the ANSI ones.
Msg RegisterWindowMessageA(const char* name) { return static_cast<Msg>(::RegisterWindowMessageA(name)); }
namespace {

using win32::FromNative;
using win32::ToHwnd;

// Copies every field that ToMsg needs to rebuild the MSG for translating and dispatching.
Message FromMsg(const MSG& m) {
    Message out;
    out.hwnd = FromNative<Hwnd>(m.hwnd);
    out.message = m.message;
    out.wParam = m.wParam;
    out.lParam = m.lParam;
    out.time = m.time;
    out.pt = Point{static_cast<std::int32_t>(m.pt.x), static_cast<std::int32_t>(m.pt.y)};
    return out;
}

MSG ToMsg(const Message& m) {
    MSG out{};
    out.hwnd = ToHwnd(m.hwnd);
    out.message = m.message;
    out.wParam = m.wParam;
    out.lParam = m.lParam;
    out.time = m.time;
    out.pt = POINT{m.pt.x, m.pt.y};
    return out;
}

}  // namespace

// Only queues the message; SendMessageA returns after the window procedure has handled it.
bool PostMessageA(Hwnd h, Msg msg, WParam wParam, LParam lParam) {
    return ::PostMessageA(ToHwnd(h), msg, wParam, lParam) != FALSE;
}

LResult SendMessageA(Hwnd h, Msg msg, WParam wParam, LParam lParam) {
    return ::SendMessageA(ToHwnd(h), msg, wParam, lParam);
}

bool SendMessageTimeoutA(Hwnd h, Msg msg, WParam wParam, LParam lParam, std::uint32_t flags,
                         std::uint32_t timeoutMs, LResult* result) {
    // Starts at zero so that *result has a defined value even when the call times out. The return
    // value, not *result, tells whether an answer came.
    DWORD_PTR r = 0;
    const LRESULT ok = ::SendMessageTimeoutA(ToHwnd(h), msg, wParam, lParam, flags, timeoutMs, &r);
    if (result) *result = static_cast<LResult>(r);
    return ok != 0;
}

std::uint32_t GetLastError() { return static_cast<std::uint32_t>(::GetLastError()); }

void SetLastError(std::uint32_t error) { ::SetLastError(static_cast<DWORD>(error)); }

// The loop takes and dispatches in wide form, matching our wide windows; getting
// and dispatching must use the same form.
bool GetMessageA(Message* out) {
    MSG m{};
    const BOOL r = ::GetMessageW(&m, nullptr, 0, 0);
    *out = FromMsg(m);
    return r > 0;  // -1 (error) ends the loop as WM_QUIT does
}

// WM_QUIT arrives here as an ordinary message with true, unlike in GetMessageA, so the caller has
// to look for it. With remove false the message stays queued.
VENNIK_IDLE_PATH bool PeekMessageA(Message* out, bool remove) {
    MSG m{};
    if (!::PeekMessageW(&m, nullptr, 0, 0, remove ? PM_REMOVE : PM_NOREMOVE)) return false;
    *out = FromMsg(m);
    return true;
}

// Posts the character message that belongs to a key press, so it has to see the message before it
// is dispatched.
VENNIK_IDLE_PATH bool TranslateMessage(const Message& m) {
    const MSG msg = ToMsg(m);
    return ::TranslateMessage(&msg) != FALSE;
}

VENNIK_IDLE_PATH LResult DispatchMessageA(const Message& m) {
    const MSG msg = ToMsg(m);
    return ::DispatchMessageW(&msg);
}

void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

// True means there is input to take; a time-out and a failed wait both give false.
bool WaitForMessage(std::uint32_t timeoutMs) {
    // MWMO_INPUTAVAILABLE: also wake for input that was already queued but seen
    // by an earlier peek, which a plain wait would sleep through.
    return MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
           WAIT_OBJECT_0;
}

// Answers with the index of a signalled watch or one of the k constants. If several are signalled
// the lowest index wins, and a watch goes before input.
VENNIK_IDLE_PATH int WaitForMessageOrChange(std::span<const Hchange> watches, std::uint32_t timeoutMs) {
    // The wait keeps one of its MAXIMUM_WAIT_OBJECTS places for the message queue, which leaves 63
    // watches.
    HANDLE handles[MAXIMUM_WAIT_OBJECTS - 1] = {};
    if (watches.size() > std::size(handles)) return kWaitFailed;
    for (std::size_t i = 0; i < watches.size(); ++i) handles[i] = reinterpret_cast<HANDLE>(Raw(watches[i]));
    const DWORD count = static_cast<DWORD>(watches.size());
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, handles, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // With two watches, 0 and 1 name a watch and 2 means input.
    if (woke < WAIT_OBJECT_0 + count) return static_cast<int>(woke - WAIT_OBJECT_0);
    if (woke == WAIT_OBJECT_0 + count) return kWokeForInput;
    return woke == WAIT_TIMEOUT ? kWaitTimedOut : kWaitFailed;
}

// Without a callback the timer arrives as WM_TIMER in the queue. Setting the same id again on the
// same window replaces the running timer.
std::uintptr_t SetTimer(Hwnd h, std::uintptr_t id, std::uint32_t elapseMs) {
    return ::SetTimer(ToHwnd(h), id, elapseMs, nullptr);
}

bool KillTimer(Hwnd h, std::uintptr_t id) { return ::KillTimer(ToHwnd(h), id) != FALSE; }

// Wraps to zero after about 49.7 days. Unsigned subtraction still gives the time passed: 5 -
// 0xFFFFFFFB is 10.
VENNIK_IDLE_PATH std::uint32_t GetTickCount() { return ::GetTickCount(); }

}  // namespace plat
