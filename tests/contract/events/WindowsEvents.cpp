// Under Windows every foreground change is told. Wine tells them from its
// version 10 on (measured with 10.0); Wine 8.0 accepts the hook and never
// calls it back.
#include <windows.h>

#include <cstdlib>

#include "tests/contract/ForegroundEvents.h"

namespace contract {

bool ForegroundChangesAreTold(std::string* why) {
    using WineVersion = const char*(__cdecl*)();
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto version =
        ntdll ? reinterpret_cast<WineVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version"))) : nullptr;
    if (version == nullptr) return true;  // Windows itself
    const char* text = version();
    if (std::atoi(text) >= 10) return true;
    if (why) *why = std::string("Wine ") + text + " departs from Windows: it accepts the hook and tells no change";
    return false;
}

}  // namespace contract
