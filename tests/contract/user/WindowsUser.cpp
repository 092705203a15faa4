// The user of the contract tests under Windows: keystrokes waiting in our
// queue, which a menu's own loop reads as soon as it opens.
#include "tests/contract/ContractFixture.h"

namespace contract {
namespace {
constexpr plat::Msg kWmKeyDown = 0x0100;
constexpr plat::WParam kVkReturn = 0x0D;
constexpr plat::WParam kVkDown = 0x28;
}  // namespace

void PickMenuItemOnceOpen(plat::Hwnd owner, int position) {
    // The first Down selects the first item.
    for (int i = 0; i <= position; ++i) plat::PostMessageA(owner, kWmKeyDown, kVkDown, 0);
    plat::PostMessageA(owner, kWmKeyDown, kVkReturn, 0);
}

}  // namespace contract
