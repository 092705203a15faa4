// WinEvents.cpp: the foreground event hook, out of context.
#include <algorithm>
#include <vector>

#include "platform/win32/Win32Convert.h"

namespace plat {
namespace {

using win32::FromNative;
using win32::ToHwnd;

struct ForegroundHook {
    HWINEVENTHOOK handle = nullptr;
    HWND notify = nullptr;
    UINT message = 0;
};

// Set, removed and called back on the GUI thread only (out of context, the
// system calls back on the thread that set the hook): no lock.
std::vector<ForegroundHook>& Hooks() {
    static std::vector<ForegroundHook> hooks;
    return hooks;
}

void CALLBACK ForegroundChanged(HWINEVENTHOOK hook, DWORD event, HWND window, LONG, LONG, DWORD, DWORD time) {
    if (event != EVENT_SYSTEM_FOREGROUND) return;
    for (const ForegroundHook& h : Hooks()) {
        // A post and nothing else: the watcher's work runs as a message of its
        // own, never inside whichever call of ours took messages.
        if (h.handle == hook) PostMessageW(h.notify, h.message, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(time));
    }
}

}  // namespace

Hwinevent SetForegroundEventHook(Hwnd notify, Msg message) {
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                               ForegroundChanged, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) return kNoWinEventHook;
    Hooks().push_back({hook, ToHwnd(notify), message});
    return FromNative<Hwinevent>(hook);
}

bool UnhookWinEvent(Hwinevent hook) {
    const auto handle = reinterpret_cast<HWINEVENTHOOK>(Raw(hook));
    const auto removed = std::erase_if(Hooks(), [&](const ForegroundHook& h) { return h.handle == handle; });
    if (removed == 0) return false;
    return ::UnhookWinEvent(handle) != FALSE;
}

}  // namespace plat
