// The simulated desktop stands in for Windows itself.
#include "tests/contract/WhichWine.h"

namespace contract {

int WineMajorVersion() { return 0; }

}  // namespace contract
