// Processes.cpp: who we are, whose a window is, and what runs behind it.
#include "platform/win32/Win32Convert.h"

#include <vector>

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


bool GetProcessImagePath(std::uint32_t processId, std::string* pathUtf8) {
    // The limited right is all the query needs, and it is granted for far more
    // processes than full query information (elevated ones of the same user).
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr) return false;
    std::wstring path(MAX_PATH, L'\0');
    bool ok = false;
    for (int attempt = 0; attempt < 4 && !ok; ++attempt) {
        DWORD size = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
            path.resize(size);
            ok = true;
        } else if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            path.resize(path.size() * 4);  // a long path; 32767 characters at most
        } else {
            break;
        }
    }
    ::CloseHandle(process);
    if (ok) *pathUtf8 = win32::Narrow(path);
    return ok;
}

bool GetProcessIntegrityLevel(std::uint32_t processId, std::uint32_t* rid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr) return false;
    HANDLE token = nullptr;
    const bool opened = OpenProcessToken(process, TOKEN_QUERY, &token) != FALSE;
    ::CloseHandle(process);
    if (!opened) return false;
    // The label is a SID and its attributes, of a size the first call tells.
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    bool ok = false;
    if (size >= sizeof(TOKEN_MANDATORY_LABEL)) {
        std::vector<unsigned char> buffer(size);
        if (GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
            const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
            const PSID sid = label->Label.Sid;
            if (IsValidSid(sid) && *GetSidSubAuthorityCount(sid) > 0) {
                *rid = static_cast<std::uint32_t>(*GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u));
                ok = true;
            }
        }
    }
    ::CloseHandle(token);
    return ok;
}

}  // namespace plat
