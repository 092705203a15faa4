// Under Windows every foreground change is told. Wine tells them from its
// version 10 on (measured with 10.0); Wine 8.0 accepts the hook and never
// calls it back.
#include <string>

#include "tests/contract/ForegroundEvents.h"
#include "tests/contract/WhichWine.h"

namespace contract {

bool ForegroundChangesAreTold(std::string* why) {
    const int wine = WineMajorVersion();
    if (wine == 0 || wine >= 10) return true;  // Windows itself, or a Wine that tells
    if (why) *why = "Wine " + std::to_string(wine) + " departs from Windows: it accepts the hook and tells no change";
    return false;
}

}  // namespace contract
