// WindowFacts.cpp: reading another program's window through the seam.
#include "app/WindowFacts.h"

#include <cstdint>
#include <vector>

namespace {

std::string ReadText(plat::Hwnd window, int capacity, bool upper) {
    if (capacity <= 1) return {};
    std::vector<char> buffer(static_cast<std::size_t>(capacity), '\0');
    const int length = plat::GetWindowTextA(window, buffer.data(), capacity);
    if (length <= 0) return {};
    if (upper) plat::CharUpperBuffA(buffer.data(), static_cast<std::uint32_t>(length));
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string WindowText(plat::Hwnd window, int capacity) { return ReadText(window, capacity, false); }

std::string UpperWindowText(plat::Hwnd window, int capacity) { return ReadText(window, capacity, true); }

std::string WindowClass(plat::Hwnd window) {
    char name[kClassNameBufferSize] = {};
    const int length = plat::GetClassNameA(window, name, kClassNameBufferSize);
    return std::string(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::optional<std::string> WindowProgramPath(plat::Hwnd window) {
    std::uint32_t process = 0;
    plat::GetWindowThreadProcessId(window, &process);
    std::string path;
    if (process == 0 || !plat::GetProcessImagePath(process, &path)) return std::nullopt;
    return path;
}

bool IsOurWindow(plat::Hwnd window) {
    std::uint32_t process = 0;
    plat::GetWindowThreadProcessId(window, &process);
    return process == plat::GetCurrentProcessId();
}

std::optional<std::uint32_t> OurIntegrityLevel() {
    std::uint32_t rid = 0;
    if (!plat::GetProcessIntegrityLevel(plat::GetCurrentProcessId(), &rid)) return std::nullopt;
    return rid;
}

bool RunsWithMoreRights(plat::Hwnd window, std::optional<std::uint32_t> ours) {
    std::uint32_t process = 0;
    plat::GetWindowThreadProcessId(window, &process);
    std::uint32_t theirs = 0;
    if (!ours || process == 0 || !plat::GetProcessIntegrityLevel(process, &theirs)) return false;
    return theirs > *ours;
}
