// Messages.cpp: message queues, sending, timers and virtual time.
//
// Our program's queue yields, in this order: posted messages, the quit message,
// WM_PAINT for an invalid visible window, WM_TIMER for a due timer. Other
// programs run "concurrently": their posted messages are handled whenever our
// program pumps or blocks. Time moves only when our program blocks (or a test
// advances it), and then jumps to the next thing due.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>
#include <string>

namespace sim {
namespace {

// The limit applies to calls made at one value of elapsed: the 1,000,000th still passes CountSpin
// and the next one throws.
constexpr std::uint64_t kSpinLimit = 1000000;
constexpr std::uint32_t kMinTimer = 10;  // USER_TIMER_MINIMUM
constexpr std::uint32_t kMaxTimer = 0x7FFFFFFFu;

}  // namespace

void State::Schedule(VTime due, std::function<void()> fn) {
    events.emplace(due, ScriptedEvent{due, ++serial, std::move(fn)});
}

// Repeats until a whole pass does nothing, because a scripted event may post to another program
// and that program's handler may in turn schedule something already due. Time itself stands still
// here.
void State::RunDue() {
    for (bool progressed = true; progressed;) {
        progressed = false;
        while (!events.empty() && events.begin()->first <= elapsed) {
            // The function is moved out and its entry erased before it runs, so it can schedule
            // further events or reach RunDue again without being run twice.
            auto fn = std::move(events.begin()->second.fn);
            events.erase(events.begin());
            RunAs ours(*this, kOurProgram);
            fn();
            progressed = true;
        }
        for (auto& [id, program] : programs) {
            // Our own queue is skipped because only NextMessage empties it. A hung program keeps
            // its messages and deferred work until it stops being hung.
            if (id == kOurProgram || program.hung) continue;
            // The hung flag and the queue are looked up afresh each round, since the handler just
            // called may have changed either.
            while (!programs[id].hung && !programs[id].queue.empty()) {
                plat::Message m = programs[id].queue.front();
                programs[id].queue.pop_front();
                // The window may have been destroyed after the message was posted; the message is
                // then dropped, but still counts as progress.
                if (Find(m.hwnd)) Call(m.hwnd, m.message, m.wParam, m.lParam, true);
                progressed = true;
            }
            // Work that a deferred function adds lands in the emptied list and is picked up by the
            // next pass, not by the loop below.
            auto work = std::move(programs[id].deferred);
            programs[id].deferred.clear();
            for (auto& fn : work) {
                RunAs owner(*this, id);
                fn();
                progressed = true;
            }
        }
    }
}

bool State::HasMessage() {
    plat::Message m;
    return NextMessage(&m, false);
}

// Reads our program's sources whichever program is current. With remove false nothing changes, so
// HasMessage can ask repeatedly; out must not be null.
bool State::NextMessage(plat::Message* out, bool remove) {
    Program& ours = programs[kOurProgram];
    plat::Message m;
    m.time = Now();
    m.pt = cursor;
    if (!ours.queue.empty()) {
        plat::Message front = ours.queue.front();
        if (remove) ours.queue.pop_front();
        // A posted message keeps the time of its posting but reports the cursor where it is now.
        front.pt = cursor;
        *out = front;
        return true;
    }
    if (ours.quit) {
        if (remove) ours.quit = false;
        m.message = plat::kWmQuit;
        m.wParam = static_cast<plat::WParam>(ours.quitCode);
        *out = m;
        return true;
    }
    // Even with remove set, the window's update stays, so WM_PAINT comes back on every call until
    // the window is validated. Due timers wait behind it for as long.
    for (auto& [raw, w] : windows) {
        if (w->program == kOurProgram && w->update && IsVisible(w->h)) {
            m.hwnd = w->h;
            m.message = plat::kWmPaint;
            *out = m;
            return true;
        }
    }
    Timer* best = nullptr;
    for (auto& t : timers) {
        // The earliest due timer wins; the strict comparison leaves a tie to the one that comes
        // first in the list.
        if (t.due <= elapsed && (!best || t.due < best->due)) best = &t;
    }
    if (best) {
        m.hwnd = best->hwnd;
        m.message = plat::kWmTimer;
        m.wParam = best->id;
        // The next tick counts from now, not from the missed due time, so overdue ticks merge into
        // one. A 100 ms timer due at 100 but fetched at 350 fires once and is next due at 450.
        if (remove) best->due = elapsed + best->elapse;
        *out = m;
        return true;
    }
    return false;
}

// All callers share one counter, which restarts once elapsed has changed since the last call. A
// loop mixing PeekMessageA and GetTickCount is therefore caught too, and the error names whichever
// call crossed the limit.
void State::CountSpin(const char* what) {
    if (spinAt != elapsed) {
        spinAt = elapsed;
        spinCount = 0;
    }
    if (++spinCount > kSpinLimit) {
        throw Error(std::string("livelock: our program called ") + what +
                    " a million times without time passing (a loop that never blocks, or a WM_PAINT never validated)");
    }
}

// Returns true once ready() holds and false at the deadline. Readiness is tested first, so a
// message that falls due exactly at the deadline still counts. With elapsed at 100, a deadline of
// 150 and a timer due at 120, time jumps to 120 and everything is checked again.
bool State::Block(std::optional<VTime> deadline, const std::function<bool()>& ready, const char* what) {
    for (;;) {
        RunDue();
        if (ready()) return true;
        if (stopAt && elapsed >= *stopAt) {
            // Cleared before the throw, so that the same stop does not fire again in a later
            // Block.
            stopAt.reset();
            throw Stopped(std::string("stopped in ") + what + " at tick " + std::to_string(Now()));
        }
        if (deadline && elapsed >= *deadline) return false;
        std::optional<VTime> next = deadline;
        auto consider = [&](VTime t) {
            // Only later times count. A timer already due may still be unfetched while ready()
            // ignores it, as in SendMessageTimeoutA, and choosing its time would keep the clock
            // from moving forward.
            if (t > elapsed && (!next || t < *next)) next = t;
        };
        if (!events.empty()) consider(events.begin()->first);
        for (const auto& t : timers) consider(t.due);
        if (stopAt) consider(*stopAt);
        if (!next) {
            throw Deadlock(std::string("deadlock: our program blocks in ") + what + " at tick " +
                           std::to_string(Now()) + " and nothing is ever due (no timer, no scripted event)");
        }
        elapsed = *next;
    }
}

// With no window the message goes to the queue of the program now running. A post to a window that
// does not exist is logged as undelivered and fails.
bool State::Post(plat::Hwnd h, plat::Msg msg, plat::WParam w, plat::LParam l) {
    ProgramId target = current;
    if (h != plat::kNoWindow) {
        const Window* win = Find(h);
        if (!win) {
            LogOutgoing(OutgoingMessage::Call::Post, h, msg, w, l, false);
            return false;
        }
        target = win->program;
    }
    plat::Message m{h, msg, w, l, Now(), cursor};
    programs[target].queue.push_back(m);
    if (target != current) LogOutgoing(OutgoingMessage::Call::Post, h, msg, w, l, true);
    return true;
}

void State::LogOutgoing(OutgoingMessage::Call call, plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l,
                        bool delivered, bool refused) {
    // The record covers only what our program sends; calls made while another program is current
    // leave no trace in it.
    if (current != kOurProgram) return;
    // A window that is gone is nobody's; one of our own is no outgoing message.
    const Window* win = Find(h);
    if (win != nullptr && win->program == kOurProgram) return;
    outgoing.push_back({call, Now(), h, m, w, l, delivered, refused});
}

bool State::RefusedByIntegrity(plat::Hwnd h) {
    const Window* win = Find(h);
    // Only a strictly higher integrity refuses; equal levels pass. A missing window is not refused
    // either, so callers go on to report an invalid handle instead.
    return win != nullptr && programs[win->program].integrity > programs[current].integrity;
}

// Runs the receiver's handler under the receiver's own program. The posted flag affects nothing
// but the log entry, and only windows of other programs are logged there.
plat::LResult State::Call(plat::Hwnd h, plat::Msg msg, plat::WParam w, plat::LParam l, bool posted) {
    Window* win = Find(h);
    if (!win) return 0;
    RunAs receiver(*this, win->program);
    if (win->program == kOurProgram) return win->proc ? win->proc(h, msg, w, l) : plat::DefWindowProcA(h, msg, w, l);
    log.push_back({Now(), h, msg, w, l, posted});
    if (win->otherProc) {
        Proc proc = win->otherProc;  // the window may go away while it runs
        return proc(h, msg, w, l);
    }
    return Builtin(h, msg, w, l);
}

plat::LResult State::Send(plat::Hwnd h, plat::Msg msg, plat::WParam w, plat::LParam l) {
    const Window* win = Find(h);
    LogOutgoing(OutgoingMessage::Call::Send, h, msg, w, l,
                win != nullptr && (win->program == current || !programs[win->program].hung));
    if (!win) return 0;
    // Only a send across programs can meet this error; a program sending to its own window is
    // called directly even if marked hung.
    if (win->program != current && programs[win->program].hung) {
        throw Error("SendMessageA to a window of the hung program \"" + programs[win->program].name +
                    "\": on Windows the sender would freeze forever");
    }
    // Differs from Windows: a send across programs runs at once instead of
    // waiting for the receiver to reach its message loop.
    return Call(h, msg, w, l, false);
}

void State::KillTimersOf(plat::Hwnd h) {
    // WM_TIMER is never queued but made from this list on demand, so erasing the timer also
    // withdraws a tick that is due but not yet fetched.
    std::erase_if(timers, [&](const Timer& t) { return t.hwnd == h; });
}

}  // namespace sim

namespace plat {

using sim::S;

// Differs from Windows: upper-casing covers ASCII letters only.
Msg RegisterWindowMessageA(const char* name) {
    if (!name || !*name) return 0;
    auto& table = S().registeredMessages;
    const std::string key = sim::Upper(name);
    auto found = table.find(key);
    if (found != table.end()) return found->second;
    constexpr Msg kFirst = 0xC000;
    // Numbers run from 0xC000 to 0xFFFF in order of registration, so the table holds 0x4000 names.
    // The lookup comes first, so known names are still found when it is full. Taking the number
    // from the table's size relies on entries never being removed.
    if (table.size() > 0xFFFF - kFirst) return 0;
    const Msg number = kFirst + static_cast<Msg>(table.size());
    table.emplace(key, number);
    return number;
}

std::uint32_t GetLastError() { return S().programs[S().current].lastError; }

void SetLastError(std::uint32_t error) { S().programs[S().current].lastError = error; }

// The system's checks come before the message reaches the queue or the
// receiver; the desktop's own posts and sends (State::Post, State::Send) are
// the system's and pass them.
bool PostMessageA(Hwnd h, Msg m, WParam w, LParam l) {
    auto& s = S();
    if (s.RefusedByIntegrity(h)) {
        s.LogOutgoing(sim::OutgoingMessage::Call::Post, h, m, w, l, false, true);
        SetLastError(kErrorAccessDenied);
        return false;
    }
    // Only the error is set here; State::Post still runs, so that the failed attempt is logged. No
    // window is a valid target for a post, unlike in SendMessageA.
    if (h != kNoWindow && s.Find(h) == nullptr) SetLastError(kErrorInvalidWindowHandle);
    return s.Post(h, m, w, l);
}

LResult SendMessageA(Hwnd h, Msg m, WParam w, LParam l) {
    auto& s = S();
    if (s.RefusedByIntegrity(h)) {
        s.LogOutgoing(sim::OutgoingMessage::Call::Send, h, m, w, l, false, true);
        SetLastError(kErrorAccessDenied);
        return 0;
    }
    if (s.Find(h) == nullptr) SetLastError(kErrorInvalidWindowHandle);
    return s.Send(h, m, w, l);
}

bool SendMessageTimeoutA(Hwnd h, Msg m, WParam w, LParam l, std::uint32_t flags, std::uint32_t timeoutMs,
                         LResult* result) {
    auto& s = S();
    // Cleared before any check, so that every failing path leaves 0 in the result.
    if (result) *result = 0;
    if (s.RefusedByIntegrity(h)) {
        s.LogOutgoing(sim::OutgoingMessage::Call::SendTimeout, h, m, w, l, false, true);
        SetLastError(kErrorAccessDenied);
        return false;
    }
    const sim::Window* win = s.Find(h);
    const bool hung = win != nullptr && win->program != s.current && s.programs[win->program].hung;
    s.LogOutgoing(sim::OutgoingMessage::Call::SendTimeout, h, m, w, l, win != nullptr && !hung);
    if (!win) {
        SetLastError(kErrorInvalidWindowHandle);
        return false;
    }
    // With kSmtoAbortIfHung the call fails at once. Otherwise it blocks with a condition that is
    // never true, letting the whole timeout pass in virtual time while events and other programs
    // run; both ways end in the same error.
    if (hung) {
        // Differs from Windows: a program counts as hung at once, not after 5 s without pumping.
        if (!(flags & kSmtoAbortIfHung)) s.Block(s.DueIn(timeoutMs), [] { return false; }, "SendMessageTimeoutA");
        SetLastError(kErrorTimeout);
        return false;
    }
    // A receiver that is not hung runs to its end within this call; timeoutMs does not limit it.
    LResult r = s.Call(h, m, w, l, false);
    if (result) *result = r;
    return true;
}

bool GetMessageA(Message* out) {
    auto& s = S();
    if (s.current != sim::kOurProgram) throw sim::Error("GetMessageA called from another program's window procedure");
    s.CountSpin("GetMessageA");
    // Without a deadline Block returns only when a message is there, or throws, so the NextMessage
    // below always finds one.
    s.Block(std::nullopt, [&] { return s.HasMessage(); }, "GetMessageA");
    Message m;
    s.NextMessage(&m, true);
    if (out) *out = m;
    return m.message != kWmQuit;
}

bool PeekMessageA(Message* out, bool remove) {
    auto& s = S();
    s.CountSpin("PeekMessageA");
    // Lets due events and other programs act first, so their posts are visible to this peek. It
    // does not advance time, which is why polling has to be counted.
    s.RunDue();
    Message m;
    if (!s.NextMessage(&m, remove)) return false;
    if (out) *out = m;
    return true;
}

bool TranslateMessage(const Message&) { return false; }  // no keyboard on this desktop

LResult DispatchMessageA(const Message& m) {
    auto& s = S();
    const sim::Window* win = s.Find(m.hwnd);
    // Also covers messages without a window, such as WM_QUIT, and windows destroyed since the
    // message was fetched.
    if (!win || win->program != s.current) return 0;
    return s.Call(m.hwnd, m.message, m.wParam, m.lParam, true);
}

void PostQuitMessage(int exitCode) {
    auto& program = S().programs[S().current];
    // Quit is a flag, not a queue entry: messages posted later still come before it, and a second
    // call before it is fetched only replaces the exit code.
    program.quit = true;
    program.quitCode = exitCode;
}

bool WaitForMessage(std::uint32_t timeoutMs) {
    auto& s = S();
    s.CountSpin("WaitForMessage");
    std::optional<sim::VTime> deadline;
    if (timeoutMs != kInfinite) deadline = s.DueIn(timeoutMs);
    // Differs from Windows: a message already waiting counts, as with MWMO_INPUTAVAILABLE.
    return s.Block(deadline, [&] { return s.HasMessage(); }, "WaitForMessage");
}

int WaitForMessageOrChange(std::span<const Hchange> watches, std::uint32_t timeoutMs) {
    auto& s = S();
    s.CountSpin("WaitForMessageOrChange");
    if (watches.size() > 63) return kWaitFailed;
    // Every handle is checked up front, because the lookup with at() below would throw for an
    // unknown one.
    for (const Hchange watch : watches) {
        const auto it = s.changeWatches.find(Raw(watch));
        if (it == s.changeWatches.end() || it->second.program != s.current) return kWaitFailed;
    }
    // Gives the lowest signalled index; kWokeForInput doubles as "no watch signalled". The flag is
    // only read, so a watch stays signalled after the wait.
    const auto signalled = [&]() -> int {
        for (std::size_t i = 0; i < watches.size(); ++i) {
            if (s.changeWatches.at(Raw(watches[i])).signalled) return static_cast<int>(i);
        }
        return kWokeForInput;
    };
    std::optional<sim::VTime> deadline;
    if (timeoutMs != kInfinite) deadline = s.DueIn(timeoutMs);
    // Input already queued counts, as with MWMO_INPUTAVAILABLE; a watch comes
    // before input, as a lower index does on Windows.
    if (!s.Block(deadline, [&] { return signalled() != kWokeForInput || s.HasMessage(); }, "WaitForMessageOrChange"))
        return kWaitTimedOut;
    return signalled();
}

std::uintptr_t SetTimer(Hwnd h, std::uintptr_t id, std::uint32_t elapseMs) {
    auto& s = S();
    if (s.current == sim::kOurProgram) ++s.timerSets;
    const sim::Window* win = s.Find(h);
    // Differs from Windows: no thread timers (window 0), and only our program has timers.
    if (!win || win->program != sim::kOurProgram || s.current != sim::kOurProgram) return 0;
    // A requested 0 ms becomes 10 ms, so a rearmed timer is always due later than now.
    elapseMs = std::clamp(elapseMs, sim::kMinTimer, sim::kMaxTimer);
    for (auto& t : s.timers) {
        // Setting an existing timer again replaces its period and restarts its countdown instead
        // of adding a second one.
        if (t.hwnd == h && t.id == id) {
            t.elapse = elapseMs;
            t.due = s.DueIn(elapseMs);
            return id ? id : 1;
        }
    }
    s.timers.push_back({h, id, elapseMs, s.DueIn(elapseMs), ++s.serial});
    // Id 0 reports 1 so that success differs from failure, but the timer stays stored under 0, and
    // KillTimer finds it by that id.
    return id ? id : 1;
}

bool KillTimer(Hwnd h, std::uintptr_t id) {
    auto& s = S();
    auto before = s.timers.size();
    std::erase_if(s.timers, [&](const sim::Timer& t) { return t.hwnd == h && t.id == id; });
    return s.timers.size() != before;
}

std::uint32_t GetTickCount() {
    auto& s = S();
    // Reading the clock does not move it, so a loop that waits for the tick count to change would
    // never end; counting the calls exposes it.
    s.CountSpin("GetTickCount");
    return s.Now();
}

}  // namespace plat
