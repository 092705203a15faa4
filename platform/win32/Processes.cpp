// Processes.cpp: who we are and whose a window is.
#include "platform/win32/Win32Convert.h"

namespace plat {

std::uint32_t GetCurrentProcessId() { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

std::uint32_t GetWindowThreadProcessId(Hwnd hwnd, std::uint32_t* processId) {
    DWORD process = 0;
    const DWORD thread = ::GetWindowThreadProcessId(win32::ToHwnd(hwnd), &process);
    if (processId != nullptr) *processId = static_cast<std::uint32_t>(process);
    return static_cast<std::uint32_t>(thread);
}

Hmutex CreateMutexA(const char* name, bool* alreadyExisted) {
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name);
    const bool existed = mutex != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (alreadyExisted != nullptr) *alreadyExisted = existed;
    return win32::FromNative<Hmutex>(mutex);
}

bool CloseHandle(Hmutex mutex) { return ::CloseHandle(reinterpret_cast<HANDLE>(Raw(mutex))) != FALSE; }

}  // namespace plat
