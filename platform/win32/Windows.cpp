// Windows.cpp: window classes, windows, their state and captions.
#include <array>
#include <map>

#include "platform/IdlePath.h"
#include "platform/win32/Win32Convert.h"

namespace plat {
namespace {

using win32::FromNative;
using win32::ToHwnd;

// The seam's window procedure has its own calling convention and types, so
// each seam procedure is called from a Win32 procedure of its own, a slot
// trampoline that calls its slot's procedure directly. Finding the procedure
// from the window instead (the class atom, then a table) cost every message a
// call into the system and two more pages of memory, which showed in the
// watcher's idle tick. A program has a handful of procedures; should there be
// more than the slots, the rest share a trampoline that finds them by the
// window's class atom. One GUI thread: no lock.
constexpr std::size_t kProcSlots = 8;
std::array<WndProc, kProcSlots> slotProcs{};

// Written out, not instantiated from a template: the compiler keeps a
// template's instantiations out of a named section, and these run at every
// message, so they belong with the idle path.
#define VENNIK_SLOT_TRAMPOLINE(slot)                                                               \
    VENNIK_IDLE_PATH LRESULT CALLBACK SlotTrampoline##slot(HWND hwnd, UINT msg, WPARAM wParam,     \
                                                           LPARAM lParam) {                        \
        return static_cast<LRESULT>(slotProcs[slot](FromNative<Hwnd>(hwnd), msg, wParam, lParam)); \
    }
VENNIK_SLOT_TRAMPOLINE(0)
VENNIK_SLOT_TRAMPOLINE(1)
VENNIK_SLOT_TRAMPOLINE(2)
VENNIK_SLOT_TRAMPOLINE(3)
VENNIK_SLOT_TRAMPOLINE(4)
VENNIK_SLOT_TRAMPOLINE(5)
VENNIK_SLOT_TRAMPOLINE(6)
VENNIK_SLOT_TRAMPOLINE(7)
#undef VENNIK_SLOT_TRAMPOLINE

constexpr std::array<WNDPROC, kProcSlots> kSlotTrampolines{SlotTrampoline0, SlotTrampoline1, SlotTrampoline2,
                                                           SlotTrampoline3, SlotTrampoline4, SlotTrampoline5,
                                                           SlotTrampoline6, SlotTrampoline7};

std::map<ATOM, WndProc>& ProcsByAtom() {
    static std::map<ATOM, WndProc> procs;
    return procs;
}

LRESULT CALLBACK AtomTrampoline(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto atom = static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM));
    const auto& procs = ProcsByAtom();
    const auto it = procs.find(atom);
    if (it == procs.end()) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return static_cast<LRESULT>(it->second(FromNative<Hwnd>(hwnd), msg, wParam, lParam));
}

// The slot of a procedure, taken at its first class; kProcSlots when all are taken.
std::size_t SlotFor(WndProc proc) {
    for (std::size_t slot = 0; slot < kProcSlots; ++slot) {
        if (slotProcs[slot] == nullptr) slotProcs[slot] = proc;
        if (slotProcs[slot] == proc) return slot;
    }
    return kProcSlots;
}

}  // namespace

// Classes are registered wide so that our windows show their UTF-8 captions on a
// Windows of any language; class names themselves are plain ASCII.
bool RegisterWindowClass(const char* className, WndProc proc) {
    const std::wstring name = win32::Widen(className);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    const std::size_t slot = SlotFor(proc);
    wc.lpfnWndProc = slot < kProcSlots ? kSlotTrampolines[slot] : AtomTrampoline;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = nullptr;
    wc.lpszClassName = name.c_str();
    const ATOM atom = RegisterClassExW(&wc);
    if (atom == 0) return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    if (slot == kProcSlots) ProcsByAtom()[atom] = proc;
    return true;
}

Hwnd CreateWindowUtf8(std::uint32_t exStyle, const char* className, std::string_view captionUtf8,
                      std::uint32_t style, int x, int y, int width, int height, Hwnd parentOrOwner,
                      void* userData) {
    const std::wstring cls = win32::Widen(className);
    const std::wstring caption = win32::Widen(captionUtf8);
    HWND hwnd = CreateWindowExW(exStyle, cls.c_str(), caption.c_str(), style, x, y, width, height,
                                ToHwnd(parentOrOwner), nullptr, GetModuleHandleW(nullptr), userData);
    return FromNative<Hwnd>(hwnd);
}

void* CreateMessageUserData(LParam createMessageLParam) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(createMessageLParam);
    return cs ? cs->lpCreateParams : nullptr;
}

bool DestroyWindow(Hwnd h) { return ::DestroyWindow(ToHwnd(h)) != FALSE; }
bool IsWindow(Hwnd h) { return ::IsWindow(ToHwnd(h)) != FALSE; }
bool IsWindowVisible(Hwnd h) { return ::IsWindowVisible(ToHwnd(h)) != FALSE; }

bool IsWindowEnabled(Hwnd h) { return ::IsWindowEnabled(ToHwnd(h)) != FALSE; }
bool ShowWindow(Hwnd h, int command) { return ::ShowWindow(ToHwnd(h), command) != FALSE; }

bool SetWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
    // kHwndTop / kHwndTopMost / kHwndNoTopMost carry the platform's own values.
    return ::SetWindowPos(ToHwnd(h), ToHwnd(insertAfter), x, y, cx, cy, flags) != FALSE;
}

bool GetWindowRect(Hwnd h, Rect* out) {
    RECT r{};
    if (!::GetWindowRect(ToHwnd(h), &r)) return false;
    *out = win32::FromRect(r);
    return true;
}

bool GetClientRect(Hwnd h, Rect* out) {
    RECT r{};
    if (!::GetClientRect(ToHwnd(h), &r)) return false;
    *out = win32::FromRect(r);
    return true;
}

Hwnd GetParent(Hwnd h) { return FromNative<Hwnd>(::GetParent(ToHwnd(h))); }

std::int32_t GetWindowLongA(Hwnd h, int index) {
    return static_cast<std::int32_t>(::GetWindowLongA(ToHwnd(h), index));
}

std::int32_t SetWindowLongA(Hwnd h, int index, std::int32_t value) {
    return static_cast<std::int32_t>(::SetWindowLongA(ToHwnd(h), index, value));
}

bool SetWindowTextUtf8(Hwnd h, std::string_view captionUtf8) {
    return ::SetWindowTextW(ToHwnd(h), win32::Widen(captionUtf8).c_str()) != FALSE;
}

int GetWindowTextLengthA(Hwnd h) { return ::GetWindowTextLengthA(ToHwnd(h)); }

int GetWindowTextA(Hwnd h, char* buffer, int capacity) {
    return ::GetWindowTextA(ToHwnd(h), buffer, capacity);
}

int GetClassNameA(Hwnd h, char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    const int n = ::GetClassNameA(ToHwnd(h), buffer, capacity);
    if (n <= 0) buffer[0] = '\0';
    return n > 0 ? n : 0;
}

Hwnd FindWindowA(const char* className, const char* title) {
    return FromNative<Hwnd>(::FindWindowA(className, title));
}

Hwnd FindWindowExA(Hwnd parent, Hwnd after, const char* className, const char* title) {
    return FromNative<Hwnd>(::FindWindowExA(ToHwnd(parent), ToHwnd(after), className, title));
}

Hwnd GetTopWindow(Hwnd parent) { return FromNative<Hwnd>(::GetTopWindow(ToHwnd(parent))); }

Hwnd GetWindow(Hwnd h, unsigned command) { return FromNative<Hwnd>(::GetWindow(ToHwnd(h), command)); }

VENNIK_IDLE_PATH Hwnd GetForegroundWindow() { return FromNative<Hwnd>(::GetForegroundWindow()); }
bool SetForegroundWindow(Hwnd h) { return ::SetForegroundWindow(ToHwnd(h)) != FALSE; }

bool InvalidateRect(Hwnd h, const Rect* rect, bool erase) {
    RECT r{};
    if (rect) r = win32::ToRect(*rect);
    return ::InvalidateRect(ToHwnd(h), rect ? &r : nullptr, erase) != FALSE;
}

bool UpdateWindow(Hwnd h) { return ::UpdateWindow(ToHwnd(h)) != FALSE; }

// Our windows are wide windows, whose messages arrive in wide form (WM_SETTEXT
// carries UTF-16); their default handling must be the wide one, or captions set
// through SetWindowTextUtf8 would be read as ANSI bytes.
LResult DefWindowProcA(Hwnd h, Msg msg, WParam wParam, LParam lParam) {
    HWND hwnd = ToHwnd(h);
    if (::IsWindowUnicode(hwnd)) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace plat
