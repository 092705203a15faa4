// Accessibility.cpp: other programs' accessible objects (MSAA), read and
// pressed off the GUI thread.
//
// Each snapshot request has a worker thread in the multithreaded apartment
// that makes every call into the other program: the ask, the walk, and later
// the presses of the snapshot's elements, which the worker keeps the COM
// references of until the request is released. Beside it a watchdog thread
// bounds each call: when one has not returned in time, the watchdog answers
// for it (kNotAnswering) and the request is done with; the worker is
// abandoned in its call and frees what it holds when (if ever) it returns.
// Neither thread is ever waited for: a process that quits while one hangs
// ends with it (ExitProcess ends every thread).
//
// One call of ours at a time in a program: a worker waits for the call of
// another request in the same program to return, up to its own call's bound,
// and takes the program as not answering when it has not. A worker given up
// in its call is counted against the program until the call returns: no
// request for that program starts meanwhile, nor for any while
// kAccMaxBlockedCalls are held, so that a program that hangs every time it
// comes to the front costs one thread, once.
//
// The GUI thread only keeps the table of requests and reads answers under
// the request's lock; it never touches a COM reference.
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "platform/Platform.h"

namespace plat {
namespace {

struct PressState {
    AccPress result = AccPress::kPending;
    bool released = false;
};

struct PressJob {
    AccRequest id = 0;
    std::size_t index = 0;
    DWORD timeoutMs = 0;
    HWND notify = nullptr;
    UINT message = 0;
    std::shared_ptr<PressState> state;
};

// What the GUI thread, the worker and the watchdog share. Everything but the
// COM references is under `lock`.
struct Request {
    Request() {
        InitializeCriticalSection(&lock);
        InitializeConditionVariable(&changed);
    }
    ~Request() { DeleteCriticalSection(&lock); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Fixed at the start.
    AccRequest id = 0;
    HWND window = nullptr;
    DWORD process = 0;  // the window's
    AccLimits limits{};
    HWND notify = nullptr;
    UINT message = 0;

    CRITICAL_SECTION lock;
    CONDITION_VARIABLE changed;
    AccSnapshot snapshot;          // kPending until answered
    bool released = false;         // by the GUI thread: post nothing more
    bool hung = false;             // a call overran its bound: no more answers from the worker
    bool held = false;             // that call is counted in HeldCalls until it returns
    bool workerDone = false;
    std::deque<PressJob> jobs;
    // The call under watch.
    bool inCall = false;
    ULONGLONG callEnds = 0;
    std::shared_ptr<PressState> callPress;  // null: a call of the walk
    AccRequest callPressId = 0;
    HWND callNotify = nullptr;
    UINT callMessage = 0;
};

// The calls given up and not yet returned, by the process they are held in;
// shared by every worker, watchdog and the GUI thread. Taken after a
// request's lock, never before it.
class HeldCalls {
public:
    // Never destroyed: a worker may return from its call while the process
    // runs its exit.
    static HeldCalls& Get() {
        static HeldCalls* held = new HeldCalls;
        return *held;
    }
    void Add(DWORD process) {
        EnterCriticalSection(&lock_);
        ++byProcess_[process];
        ++total_;
        LeaveCriticalSection(&lock_);
    }
    void Remove(DWORD process) {
        EnterCriticalSection(&lock_);
        auto it = byProcess_.find(process);
        if (it != byProcess_.end()) {
            if (--it->second == 0) byProcess_.erase(it);
            --total_;
        }
        LeaveCriticalSection(&lock_);
    }
    // Whether a new request about a window of that process may start.
    bool MayAsk(DWORD process) {
        EnterCriticalSection(&lock_);
        const bool may = total_ < kAccMaxBlockedCalls && byProcess_.find(process) == byProcess_.end();
        LeaveCriticalSection(&lock_);
        return may;
    }
    // A call into the process begins, once no other call of ours is in it:
    // false when one still is after ms.
    bool Enter(DWORD process, DWORD ms) {
        const ULONGLONG ends = GetTickCount64() + ms;
        EnterCriticalSection(&lock_);
        for (;;) {
            if (inFlight_.find(process) == inFlight_.end()) break;
            const ULONGLONG now = GetTickCount64();
            if (now >= ends) {
                LeaveCriticalSection(&lock_);
                return false;
            }
            SleepConditionVariableCS(&returned_, &lock_, static_cast<DWORD>(ends - now));
        }
        inFlight_.insert(process);
        LeaveCriticalSection(&lock_);
        return true;
    }
    // That call returned.
    void Leave(DWORD process) {
        EnterCriticalSection(&lock_);
        inFlight_.erase(process);
        LeaveCriticalSection(&lock_);
        WakeAllConditionVariable(&returned_);
    }

private:
    HeldCalls() {
        InitializeCriticalSection(&lock_);
        InitializeConditionVariable(&returned_);
    }
    ~HeldCalls() = default;
    HeldCalls(const HeldCalls&) = delete;
    HeldCalls& operator=(const HeldCalls&) = delete;

    CRITICAL_SECTION lock_;
    CONDITION_VARIABLE returned_;
    std::map<DWORD, int> byProcess_;  // given up, not yet returned
    int total_ = 0;
    std::set<DWORD> inFlight_;        // a call of ours is in it
};

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

class Lock {
public:
    explicit Lock(Request& r) : r_(r) { EnterCriticalSection(&r_.lock); }
    ~Lock() { LeaveCriticalSection(&r_.lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Request& r_;
};

void Post(HWND notify, UINT message, AccRequest id) {
    PostMessageW(notify, message, static_cast<WPARAM>(id), 0);
}

// The snapshot's answer; under the lock.
void AnswerSnapshot(Request& r, AccStatus status) {
    if (r.snapshot.status != AccStatus::kPending) return;
    r.snapshot.status = status;
    if (!r.released) Post(r.notify, r.message, r.id);
}

void AnswerPress(const std::shared_ptr<PressState>& press, AccRequest id, HWND notify, UINT message, AccPress result) {
    if (press->result != AccPress::kPending) return;
    press->result = result;
    if (!press->released) Post(notify, message, id);
}

// Failures that mean the object or its program is no longer there.
bool IsGone(HRESULT hr) {
    switch (static_cast<unsigned long>(hr)) {
        case 0x80010108ul:  // RPC_E_DISCONNECTED
        case 0x80010007ul:  // RPC_E_SERVER_DIED
        case 0x80010012ul:  // RPC_E_SERVER_DIED_DNE
        case 0x800706BAul:  // the RPC server is unavailable
        case 0x800706BEul:  // the remote procedure call failed
        case 0x800401FDul:  // CO_E_OBJNOTCONNECTED
        case 0x80040201ul:  // the element is not available (UI Automation's word, used by some servers)
        case 0x80070057ul:  // E_INVALIDARG: the child id is no longer one
            return true;
        default:
            return false;
    }
}

std::string FromWide(const wchar_t* text, int length, UINT codePage) {
    if (length <= 0) return {};
    const int n = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(codePage, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

// A VARIANT that is cleared however its scope ends.
struct Variant {
    Variant() { VariantInit(&v); }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT v;
};

VARIANT ChildVariant(LONG child) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// An element the worker holds: its object (one reference) and child id.
struct Held {
    IAccessible* object = nullptr;
    LONG child = CHILDID_SELF;
};

// The worker's side: every COM call of one request.
class Worker {
public:
    explicit Worker(std::shared_ptr<Request> r) : r_(std::move(r)) {}
    ~Worker() {
        for (Held& h : held_) h.object->Release();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Run() {
        const AccStatus status = Snapshot();
        {
            Lock l(*r_);
            if (!r_->hung) AnswerSnapshot(*r_, status);
        }
        if (status != AccStatus::kNotAnswering) ServePresses();
    }

private:
    // ---- the watch on each call
    bool Begin(DWORD boundMs, std::shared_ptr<PressState> press = {}, AccRequest pressId = 0, HWND notify = nullptr,
               UINT message = 0) {
        {
            Lock l(*r_);
            if (r_->hung || (r_->released && !press)) return false;
        }
        if (!HeldCalls::Get().Enter(r_->process, boundMs)) {
            waitedOut_ = true;
            return false;
        }
        Lock l(*r_);
        if (r_->hung || (r_->released && !press)) {
            HeldCalls::Get().Leave(r_->process);
            return false;
        }
        r_->inCall = true;
        r_->callEnds = GetTickCount64() + boundMs;
        r_->callPress = std::move(press);
        r_->callPressId = pressId;
        r_->callNotify = notify;
        r_->callMessage = message;
        WakeAllConditionVariable(&r_->changed);
        return true;
    }
    // False when the watchdog gave the call up meanwhile: its answer was given,
    // and the program no longer holds the call now that it has returned.
    bool End() {
        Lock l(*r_);
        r_->inCall = false;
        r_->callPress.reset();
        HeldCalls::Get().Leave(r_->process);
        if (r_->held) {
            r_->held = false;
            HeldCalls::Get().Remove(r_->process);
        }
        WakeAllConditionVariable(&r_->changed);
        return !r_->hung;
    }

    // ---- the snapshot
    AccStatus Snapshot() {
        start_ = GetTickCount64();
        DWORD_PTR answer = 0;
        if (!Begin(r_->limits.callMs)) return Stopped();
        const LRESULT sent = SendMessageTimeoutW(r_->window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT),
                                                 SMTO_ABORTIFHUNG, r_->limits.callMs, &answer);
        const DWORD error = GetLastError();
        if (!End()) return AccStatus::kNotAnswering;
        if (!sent) {
            if (!IsWindow(r_->window)) return AccStatus::kFailed;
            return error == ERROR_TIMEOUT || error == 0 ? AccStatus::kNotAnswering : AccStatus::kFailed;
        }
        const LRESULT result = static_cast<LRESULT>(answer);
        if (result == 0) return AccStatus::kNoObject;
        if (result < 0) return AccStatus::kFailed;
        IAccessible* root = nullptr;
        if (!Begin(r_->limits.callMs)) return Stopped();
        const HRESULT hr = ObjectFromLresult(result, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&root));
        if (!End()) {
            if (SUCCEEDED(hr) && root) root->Release();
            return AccStatus::kNotAnswering;
        }
        if (FAILED(hr) || !root) return AccStatus::kFailed;
        const AccStatus status = Visit(root, CHILDID_SELF, -1, 0);
        return status == AccStatus::kComplete && depthCut_ ? AccStatus::kDepthLimit : status;
    }

    // Why a call could not begin: the program holds another call of ours, or
    // the request was given up or released.
    AccStatus Stopped() const {
        Lock l(*r_);
        return r_->hung || waitedOut_ ? AccStatus::kNotAnswering : AccStatus::kFailed;
    }

    // One call into the provider within the limits: false when it may not be
    // begun (stop_ says why) or did not return in time.
    template <class F>
    bool Call(F&& f, HRESULT* hr) {
        if (GetTickCount64() - start_ >= r_->limits.maxMs) {
            stop_ = AccStatus::kTimeLimit;
            return false;
        }
        if (!Begin(r_->limits.callMs)) {
            stop_ = Stopped();
            return false;
        }
        *hr = f();
        if (!End()) {
            stop_ = AccStatus::kNotAnswering;
            return false;
        }
        if (IsGone(*hr) && *hr != static_cast<HRESULT>(0x80070057ul)) {
            stop_ = AccStatus::kFailed;
            return false;
        }
        return true;
    }

    // Reads the element and, for an object, its children. `object` is one
    // reference, which the snapshot takes over.
    AccStatus Visit(IAccessible* object, LONG child, int parent, std::uint32_t depth) {
        if (held_.size() >= r_->limits.maxElements) {
            object->Release();
            return AccStatus::kElementLimit;
        }
        const std::size_t index = held_.size();
        held_.push_back({object, child});
        AccElement e;
        e.parent = parent;
        e.depth = depth;
        VARIANT self = ChildVariant(child);
        HRESULT hr = S_OK;
        {
            Variant role;
            if (!Call([&] { return object->get_accRole(self, &role.v); }, &hr)) return Forget(index);
            if (hr == S_OK && role.v.vt == VT_I4) e.role = static_cast<std::uint32_t>(role.v.lVal);
        }
        {
            BSTR name = nullptr;
            const bool ok = Call([&] { return object->get_accName(self, &name); }, &hr);
            if (name) {
                const int length = static_cast<int>(SysStringLen(name));
                e.nameUtf8 = FromWide(name, length, CP_UTF8);
                e.nameAnsi = FromWide(name, length, CP_ACP);
                SysFreeString(name);
            }
            if (!ok) return Forget(index);
        }
        {
            Variant state;
            if (!Call([&] { return object->get_accState(self, &state.v); }, &hr)) return Forget(index);
            if (hr == S_OK && state.v.vt == VT_I4) e.state = static_cast<std::uint32_t>(state.v.lVal);
        }
        {
            long x = 0, y = 0, w = 0, h = 0;
            if (!Call([&] { return object->accLocation(&x, &y, &w, &h, self); }, &hr)) return Forget(index);
            if (hr == S_OK) {
                e.location = {x, y, x + w, y + h};
                e.hasLocation = true;
            }
        }
        {
            Lock l(*r_);
            if (r_->hung) return AccStatus::kNotAnswering;
            r_->snapshot.elements.push_back(std::move(e));
        }
        if (child != CHILDID_SELF) return AccStatus::kComplete;  // a simple element has no children

        long count = 0;
        if (!Call([&] { return object->get_accChildCount(&count); }, &hr)) return stop_;
        if (FAILED(hr) || count <= 0) return AccStatus::kComplete;
        if (depth >= r_->limits.maxDepth) {
            depthCut_ = true;
            return AccStatus::kComplete;
        }
        // No more than the elements that may still be taken, and one to see the limit.
        const long room = static_cast<long>(r_->limits.maxElements - held_.size()) + 1;
        const long asked = count < room ? count : room;
        std::unique_ptr<VARIANT[]> children(new VARIANT[static_cast<std::size_t>(asked)]);
        for (long i = 0; i < asked; ++i) VariantInit(&children[static_cast<std::size_t>(i)]);
        long got = 0;
        // Several calls of the provider's (its children's enumeration, each
        // child's object), watched as one.
        const bool listed = Call([&] { return AccessibleChildren(object, 0, asked, children.get(), &got); }, &hr);
        AccStatus status = listed ? AccStatus::kComplete : stop_;
        for (long i = 0; i < got; ++i) {
            VARIANT& v = children[static_cast<std::size_t>(i)];
            if (status == AccStatus::kComplete && SUCCEEDED(hr)) {
                if (v.vt == VT_DISPATCH && v.pdispVal) {
                    IAccessible* sub = nullptr;
                    HRESULT qi = S_OK;
                    if (!Call([&] { return v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&sub)); },
                              &qi)) {
                        if (SUCCEEDED(qi) && sub) sub->Release();
                        status = stop_;
                    } else if (SUCCEEDED(qi) && sub) {
                        status = Visit(sub, CHILDID_SELF, static_cast<int>(index), depth + 1);
                    }
                } else if (v.vt == VT_I4) {
                    object->AddRef();
                    status = Visit(object, v.lVal, static_cast<int>(index), depth + 1);
                }
            }
            VariantClear(&v);
        }
        return status;
    }

    // The element whose reading was cut short is not part of the snapshot.
    AccStatus Forget(std::size_t index) {
        held_[index].object->Release();
        held_.resize(index);
        return stop_;
    }

    // ---- presses, until the request is released
    void ServePresses() {
        for (;;) {
            PressJob job;
            {
                Lock l(*r_);
                while (r_->jobs.empty() && !r_->released && !r_->hung) SleepConditionVariableCS(&r_->changed, &r_->lock, INFINITE);
                if (r_->jobs.empty() || r_->hung) return;
                job = std::move(r_->jobs.front());
                r_->jobs.pop_front();
                if (job.state->released) continue;  // given up before it began
            }
            Press(job);
        }
    }

    void Press(const PressJob& job) {
        AccPress result = AccPress::kFailed;
        if (job.index >= held_.size()) {
            result = AccPress::kFailed;
        } else if (!IsWindow(r_->window)) {
            result = AccPress::kGone;
        } else {
            const Held& h = held_[job.index];
            if (!Begin(job.timeoutMs, job.state, job.id, job.notify, job.message)) {
                Lock l(*r_);
                AnswerPress(job.state, job.id, job.notify, job.message, AccPress::kNotAnswering);
                return;
            }
            const HRESULT hr = h.object->accDoDefaultAction(ChildVariant(h.child));
            if (!End()) return;  // answered as not answering
            if (hr == S_OK) result = AccPress::kDone;
            else if (hr == E_ACCESSDENIED) result = AccPress::kRefused;
            else if (IsGone(hr) || !IsWindow(r_->window)) result = AccPress::kGone;
        }
        Lock l(*r_);
        AnswerPress(job.state, job.id, job.notify, job.message, result);
    }

    std::shared_ptr<Request> r_;
    std::vector<Held> held_;
    ULONGLONG start_ = 0;
    bool waitedOut_ = false;
    bool depthCut_ = false;
    AccStatus stop_ = AccStatus::kFailed;
};

DWORD WINAPI WorkerMain(void* param) {
    std::shared_ptr<Request> r = std::move(*static_cast<std::shared_ptr<Request>*>(param));
    delete static_cast<std::shared_ptr<Request>*>(param);
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(init)) {
        Worker(r).Run();
        CoUninitialize();
    } else {
        Lock l(*r);
        AnswerSnapshot(*r, AccStatus::kFailed);
    }
    Lock l(*r);
    r->workerDone = true;
    // Presses asked for after the worker stopped get their answer here.
    for (PressJob& job : r->jobs) AnswerPress(job.state, job.id, job.notify, job.message, AccPress::kNotAnswering);
    r->jobs.clear();
    WakeAllConditionVariable(&r->changed);
    return 0;
}

// Gives up a call that overran its bound, and answers for it.
DWORD WINAPI WatchdogMain(void* param) {
    std::shared_ptr<Request> r = std::move(*static_cast<std::shared_ptr<Request>*>(param));
    delete static_cast<std::shared_ptr<Request>*>(param);
    Lock l(*r);
    while (!r->workerDone) {
        if (!r->inCall) {
            SleepConditionVariableCS(&r->changed, &r->lock, INFINITE);
            continue;
        }
        const ULONGLONG now = GetTickCount64();
        if (now < r->callEnds) {
            SleepConditionVariableCS(&r->changed, &r->lock, static_cast<DWORD>(r->callEnds - now));
            continue;
        }
        r->hung = true;
        r->held = true;
        HeldCalls::Get().Add(r->process);
        if (r->callPress) AnswerPress(r->callPress, r->callPressId, r->callNotify, r->callMessage, AccPress::kNotAnswering);
        else AnswerSnapshot(*r, AccStatus::kNotAnswering);
        for (PressJob& job : r->jobs) AnswerPress(job.state, job.id, job.notify, job.message, AccPress::kNotAnswering);
        r->jobs.clear();
        WakeAllConditionVariable(&r->changed);
        break;
    }
    return 0;
}

bool StartThread(LPTHREAD_START_ROUTINE main, const std::shared_ptr<Request>& r, bool suspended, HANDLE* out) {
    auto* param = new std::shared_ptr<Request>(r);
    const HANDLE thread = CreateThread(nullptr, 0, main, param, suspended ? CREATE_SUSPENDED : 0, nullptr);
    if (!thread) {
        delete param;
        return false;
    }
    *out = thread;
    return true;
}

// The GUI thread's table of live requests.
struct Entry {
    std::shared_ptr<Request> request;
    std::shared_ptr<PressState> press;  // null: the snapshot itself
};
std::map<AccRequest, Entry>& Table() {
    static std::map<AccRequest, Entry> table;
    return table;
}
AccRequest g_next = 1;

}  // namespace

AccRequest AccStartSnapshot(Hwnd window, const AccLimits& limits, Hwnd notify, Msg message) {
    const HWND hwnd = reinterpret_cast<HWND>(Raw(window));
    const DWORD process = ProcessOf(hwnd);
    if (!HeldCalls::Get().MayAsk(process)) return kNoAccRequest;
    auto r = std::make_shared<Request>();
    r->id = g_next;
    r->window = hwnd;
    r->process = process;
    r->limits = limits;
    r->notify = reinterpret_cast<HWND>(Raw(notify));
    r->message = message;
    HANDLE worker = nullptr;
    HANDLE watchdog = nullptr;
    if (!StartThread(WorkerMain, r, true, &worker)) return kNoAccRequest;
    if (!StartThread(WatchdogMain, r, false, &watchdog)) {
        // The worker starts only to find itself released, and ends.
        r->released = true;
        ResumeThread(worker);
        ::CloseHandle(worker);
        return kNoAccRequest;
    }
    ResumeThread(worker);
    ::CloseHandle(worker);
    ::CloseHandle(watchdog);
    Table()[g_next] = {r, nullptr};
    return g_next++;
}

bool AccTakeSnapshot(AccRequest request, AccSnapshot* out) {
    auto it = Table().find(request);
    if (it == Table().end() || it->second.press) return false;
    Request& r = *it->second.request;
    Lock l(r);
    *out = r.snapshot.status == AccStatus::kPending ? AccSnapshot{} : r.snapshot;
    return true;
}

AccRequest AccStartPress(AccRequest snapshot, std::size_t index, std::uint32_t timeoutMs, Hwnd notify, Msg message) {
    auto it = Table().find(snapshot);
    if (it == Table().end() || it->second.press) return kNoAccRequest;
    const std::shared_ptr<Request> r = it->second.request;
    if (!HeldCalls::Get().MayAsk(r->process)) return kNoAccRequest;
    auto press = std::make_shared<PressState>();
    {
        Lock l(*r);
        if (r->snapshot.status == AccStatus::kPending || r->snapshot.status == AccStatus::kNotAnswering ||
            r->hung || r->workerDone || index >= r->snapshot.elements.size())
            return kNoAccRequest;
        r->jobs.push_back({g_next, index, timeoutMs, reinterpret_cast<HWND>(Raw(notify)), message, press});
        WakeAllConditionVariable(&r->changed);
    }
    Table()[g_next] = {r, press};
    return g_next++;
}

bool AccTakePress(AccRequest request, AccPress* out) {
    auto it = Table().find(request);
    if (it == Table().end() || !it->second.press) return false;
    Lock l(*it->second.request);
    *out = it->second.press->result;
    return true;
}

bool AccRelease(AccRequest request) {
    auto it = Table().find(request);
    if (it == Table().end()) return false;
    {
        Request& r = *it->second.request;
        Lock l(r);
        if (it->second.press) it->second.press->released = true;
        else r.released = true;
        WakeAllConditionVariable(&r.changed);
    }
    Table().erase(it);
    return true;
}

}  // namespace plat
