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
        // Counted as the keyboard counts them: lines between items are skipped.
        std::vector<sim::MenuItem> choosable;
        for (const sim::MenuItem& item : items) {
            if (!item.separator) choosable.push_back(item);
        }
        if (shownFor != expected || pick < 0 || static_cast<std::size_t>(pick) >= choosable.size()) {
            return sim::MenuChoice{};
        }
        return sim::MenuChoice{choosable[static_cast<std::size_t>(pick)].id, 0};
    });
}

}  // namespace contract
