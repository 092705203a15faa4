// Wine's ntdll alone exports wine_get_version ("10.0"); Windows' does not.
#include <windows.h>

#include <cstdlib>

#include "tests/contract/WhichWine.h"

namespace contract {

int WineMajorVersion() {
    using WineGetVersion = const char*(__cdecl*)();
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const FARPROC found = ntdll ? GetProcAddress(ntdll, "wine_get_version") : nullptr;
    if (found == nullptr) return 0;
    const char* version = reinterpret_cast<WineGetVersion>(reinterpret_cast<void*>(found))();
    return version ? std::atoi(version) : 0;
}

}  // namespace contract
