// The user of the contract tests on the simulated desktop: the desktop's own
// control surface answers for them.
#include "platform/sim/Desktop.h"
#include "tests/contract/ContractFixture.h"

namespace contract {

void PickMenuItemOnceOpen(plat::Hwnd owner, int position) {
    auto& desktop = sim::Desktop::Current();
    desktop.SetMenuHandler([&desktop, owner, position](const std::vector<sim::MenuItem>& items, plat::Point,
                                                       plat::Hwnd shownFor) {
        const plat::Hwnd expected = owner;
        const int pick = position;
        desktop.SetMenuHandler(nullptr);  // this menu only; the lambda is gone from here on
        if (shownFor != expected || pick < 0 || static_cast<std::size_t>(pick) >= items.size()) return sim::MenuChoice{};
        return sim::MenuChoice{items[static_cast<std::size_t>(pick)].id, 0};
    });
}

}  // namespace contract
